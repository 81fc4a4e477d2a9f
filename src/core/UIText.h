// Text: a UTF-8 label drawn inside its element's rectangle. Without a RectSize the box is
// empty: the label is centred on the object and not wrapped.
#pragma once

#include "core/RenderDevice.h"
#include "core/UIGraphic.h"

#include <string>

namespace ld {

class Text : public Graphic {
    LD_COMPONENT(Text)
public:
    std::string text;                                  // UTF-8
    float fontSize = 32;                               // UI pixels
    DrawText::Align alignment = DrawText::Align::center;
    bool wrap = true;                                  // break lines at the box width

    void draw(RenderDevice& device, const UIDrawContext& ctx) const override;
};

} // namespace ld
