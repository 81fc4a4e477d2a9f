// Image: a sprite stretched over the element's rectangle, or, without a sprite, a plain
// rectangle in its colour (a panel backdrop, an invisible blocker at alpha 0).
#pragma once

#include "core/Resources.h"
#include "core/UIGraphic.h"

#include <memory>

namespace ld {

class Image : public Graphic {
    LD_COMPONENT(Image)
public:
    std::shared_ptr<Sprite> sprite; // may be null
    // Draws the sprite at its own aspect ratio, as large as fits, centred in the rectangle.
    // Hits still use the whole rectangle.
    bool preserveAspect = false;
    // Draw nothing while there is no sprite (a slot waiting for its picture) instead of
    // a plain rectangle of the colour.
    bool hideWithoutSprite = false;

    // The sprite's size in UI pixels (pixels / pixels-per-unit x 100); zero without a sprite.
    Vec2 nativeSize() const override;
    void draw(RenderDevice& device, const UIDrawContext& ctx) const override;
};

} // namespace ld
