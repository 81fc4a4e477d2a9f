#include "core/UIImage.h"

#include "core/RenderDevice.h"
#include "core/UIGeometry.h"

namespace ld {

Vec2 Image::nativeSize() const { return spriteUISize(sprite.get()); }

void Image::draw(RenderDevice& device, const UIDrawContext& ctx) const {
    if (ctx.size.x == 0 || ctx.size.y == 0 || (hideWithoutSprite && !sprite)) return;
    DrawQuad q;
    q.sprite = sprite.get();
    q.color = multiplyColor(color, ctx.multiply);
    if (q.color.a <= 0) return;
    Quad quad{{ctx.corners[0], ctx.corners[1], ctx.corners[2], ctx.corners[3]}};
    if (preserveAspect && sprite && sprite->width > 0 && sprite->height > 0 && ctx.size.x > 0 &&
        ctx.size.y > 0) {
        // Shrink one axis of the rectangle so that it has the sprite's aspect ratio.
        const float spriteAspect = static_cast<float>(sprite->width) / static_cast<float>(sprite->height);
        const float rectAspect = ctx.size.x / ctx.size.y;
        if (rectAspect > spriteAspect) {
            float f = spriteAspect / rectAspect; // fraction of the width used
            quad = subQuad(quad, {0.5f - f * 0.5f, 0}, {0.5f + f * 0.5f, 1});
        } else {
            float f = rectAspect / spriteAspect; // fraction of the height used
            quad = subQuad(quad, {0, 0.5f - f * 0.5f}, {1, 0.5f + f * 0.5f});
        }
    }
    for (int i = 0; i < 4; ++i) q.corners[i] = quad.p[i];
    device.drawQuad(q);
}

} // namespace ld
