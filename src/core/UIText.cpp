/*
 * Turns a label into one drawText call, with the font scaled to window pixels and an upright box
 * around the element's corners, even when the element is rotated.
 */
#include "core/UIText.h"

#include "core/UIGeometry.h"

namespace ld {

void Text::draw(RenderDevice& device, const UIDrawContext& ctx) const {
    if (text.empty()) return;
    DrawText t;
    t.color = multiplyColor(color, ctx.multiply);
    if (t.color.a <= 0) return;
    t.text = text;
    t.pixelSize = fontSize * ctx.pixelScale;
    Box box = bounds(Quad{{ctx.corners[0], ctx.corners[1], ctx.corners[2], ctx.corners[3]}});
    t.topLeft = box.min;
    t.size = box.max - box.min;
    t.align = alignment;
    t.wrap = wrap && t.size.x > 0;
    device.drawText(t);
}

} // namespace ld
