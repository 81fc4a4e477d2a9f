// The drawing seam: the engine turns the scene into quads and text boxes in screen
// pixels and hands them to a device (the SDL renderer, onto a window or an offscreen
// surface). Screen pixels here have the origin at the top-left and y down, as windows do.
#pragma once

#include "core/Math.h"
#include "core/Resources.h"

#include <string>

namespace ld {

struct DrawQuad {
    const Sprite* sprite = nullptr; // null: a solid rectangle in `color`
    // The image's bottom-left, bottom-right, top-right and top-left corners on screen;
    // a mirrored or flipped object simply has them in another order.
    Vec2 corners[4];
    Color color = Color::white();
};

struct DrawText {
    enum class Align { left, center, right };
    std::string text;  // UTF-8
    float pixelSize = 32;
    Color color = Color::white();
    Vec2 topLeft;      // the text box on screen
    Vec2 size;
    Align align = Align::center;
    bool wrap = true;
};

class RenderDevice {
public:
    virtual ~RenderDevice() = default;
    virtual void beginFrame(int width, int height, Color clear) = 0;
    virtual void drawQuad(const DrawQuad& q) = 0;
    virtual void drawText(const DrawText& t) = 0;
    virtual void endFrame() = 0;
};

} // namespace ld
