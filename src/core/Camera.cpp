/*
 * Converts between screen pixels and world units around the camera's position, with one scale for
 * both axes taken from the screen height.
 */
#include "core/Camera.h"

#include "core/Engine.h"

namespace ld {

namespace {
Vec2 screenSize() {
    auto& e = Engine::current();
    return {static_cast<float>(e.screenWidth()), static_cast<float>(e.screenHeight())};
}
} // namespace

float Camera::halfWidth() const {
    Vec2 s = screenSize();
    return s.y > 0 ? orthographicSize * s.x / s.y : 0;
}

Vec3 Camera::screenToWorld(Vec3 screen) const {
    Vec2 s = screenSize();
    Vec3 c = gameObject().position();
    // With orthographicSize 7.68 and a 1536-pixel screen this is 15.36 / 1536 = 0.01 units per
    // pixel; a height of 0 gives 0 instead of a division.
    float unitsPerPixel = s.y > 0 ? 2 * orthographicSize / s.y : 0;
    return {c.x + (screen.x - s.x * 0.5f) * unitsPerPixel, c.y + (screen.y - s.y * 0.5f) * unitsPerPixel,
            c.z + screen.z};
}

Vec3 Camera::worldToScreen(Vec3 world) const {
    Vec2 s = screenSize();
    Vec3 c = gameObject().position();
    float pixelsPerUnit = orthographicSize > 0 ? s.y / (2 * orthographicSize) : 0;
    return {(world.x - c.x) * pixelsPerUnit + s.x * 0.5f, (world.y - c.y) * pixelsPerUnit + s.y * 0.5f,
            world.z - c.z};
}

} // namespace ld
