// RawImage: a texture (a downloaded icon, a placeholder) stretched over the element's
// rectangle; without a texture, a plain rectangle in its colour.
#pragma once

#include "core/Resources.h"
#include "core/UIGraphic.h"

#include <memory>

namespace ld {

class RawImage : public Graphic {
    LD_COMPONENT(RawImage)
public:
    std::shared_ptr<Sprite> texture; // may be null

    // The texture's size in UI pixels; zero without a texture.
    Vec2 nativeSize() const override;
    void draw(RenderDevice& device, const UIDrawContext& ctx) const override;
};

} // namespace ld
