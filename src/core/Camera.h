// Camera: an orthographic camera looking down -z at the x-y plane. Its half-height is
// 7.68 world units, so one 1536-pixel depth band fills the view height on every screen
// shape and only the width of the view changes with the aspect ratio.
// Screen points are in pixels with the origin at the bottom-left and y up; their z is
// the distance in front of the camera.
#pragma once

#include "core/Component.h"
#include "core/Math.h"

namespace ld {

class Camera : public Component {
    LD_COMPONENT(Camera)
public:
    float orthographicSize = 7.68f; // half the view height, world units
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    Color background = Color::rgb(0x0B3D5C);

    Vec3 screenToWorld(Vec3 screen) const;
    Vec3 worldToScreen(Vec3 world) const;
    // Half the view width in world units for the current screen.
    float halfWidth() const;
};

} // namespace ld
