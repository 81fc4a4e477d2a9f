// RectSize: the rectangle of a UI element, in UI pixels, centred on its object.
// Under a canvas (scale 0.01) 100 UI pixels make one world unit; in general the world size
// of the rectangle is its size times the absolute lossy scale of the object.
#pragma once

#include "core/Component.h"
#include "core/Math.h"

namespace ld {

class GameObject;

class RectSize : public Component {
    LD_COMPONENT(RectSize)
public:
    RectSize() = default;
    RectSize(float w, float h) : width(w), height(h) {}

    float width = 100;  // UI pixels
    float height = 100; // UI pixels

    Vec2 size() const { return {width, height}; }
    void setSize(Vec2 s) {
        width = s.x;
        height = s.y;
    }
};

// The size of an element's rectangle in UI pixels: its RectSize when it has one, otherwise
// the native size of its first graphic that has one (an image's sprite or a raw image's
// texture: sprite pixels / pixels-per-unit x 100), otherwise zero (no hits, no picture).
Vec2 uiSize(const GameObject& obj);

} // namespace ld
