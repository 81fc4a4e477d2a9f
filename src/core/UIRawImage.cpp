/*
 * Draws the element as one quad on its four corners, skipping the call when the rectangle has no
 * area or the tinted colour is fully transparent.
 */
#include "core/UIRawImage.h"

#include "core/RenderDevice.h"
#include "core/UIGeometry.h"

namespace ld {

Vec2 RawImage::nativeSize() const { return spriteUISize(texture.get()); }

void RawImage::draw(RenderDevice& device, const UIDrawContext& ctx) const {
    if (ctx.size.x == 0 || ctx.size.y == 0) return;
    DrawQuad q;
    q.sprite = texture.get();
    q.color = multiplyColor(color, ctx.multiply);
    if (q.color.a <= 0) return;
    for (int i = 0; i < 4; ++i) q.corners[i] = ctx.corners[i];
    device.drawQuad(q);
}

} // namespace ld
