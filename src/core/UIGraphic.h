// Graphic: the base of everything a canvas draws (Image, RawImage, Text). A graphic fills
// its element's rectangle (see UIRectSize.h), carries a colour that alpha tweens can fade,
// and decides whether the element takes pointer hits.
#pragma once

#include "core/Behaviour.h"
#include "core/Math.h"
#include "core/Tintable.h"

namespace ld {

class RenderDevice;

// Where a graphic lands this frame, worked out by the UI system.
struct UIDrawContext {
    Vec2 corners[4];          // the rectangle's bottom-left, bottom-right, top-right, top-left, window pixels
    Vec2 size;                // the rectangle in UI pixels
    float pixelScale = 1;     // window pixels per UI pixel of this element (vertically)
    Color multiply = Color::white(); // applied on top of the graphic's colour (a disabled button's tint)
};

class Graphic : public Behaviour, public Tintable {
public:
    Color color = Color::white();
    // "Takes pointer hits": the element can be pressed (and blocks what lies beneath it).
    bool raycastTarget = true;

    Color tint() const override { return color; }
    void setTint(Color c) override { color = c; }

    // The size the graphic has by itself, UI pixels; zero when it has none.
    virtual Vec2 nativeSize() const { return {}; }
    virtual void draw(RenderDevice& device, const UIDrawContext& ctx) const = 0;
};

// Channel-wise product.
constexpr Color multiplyColor(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

} // namespace ld
