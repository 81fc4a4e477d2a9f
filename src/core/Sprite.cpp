/*
 * Works out the world box of a drawn sprite by sending the four corners of its local rectangle
 * through the object's transform. Both bounds methods share transformedBounds, and without a
 * sprite they give a box of no size at the object's position.
 */
#include "core/Sprite.h"

#include "core/GameObject.h"

#include <algorithm>

namespace ld {

Bounds transformedBounds(const GameObject& obj, Vec2 size, Vec2 pivot, Vec2 offset) {
    float x0 = -pivot.x * size.x + offset.x, x1 = x0 + size.x;
    float y0 = -pivot.y * size.y + offset.y, y1 = y0 + size.y;
    Vec3 corners[4] = {{x0, y0, 0}, {x1, y0, 0}, {x1, y1, 0}, {x0, y1, 0}};
    // Starts inside out, so the first corner replaces both ends and no real coordinate is lost.
    Vec3 lo{1e30f, 1e30f, 1e30f}, hi{-1e30f, -1e30f, -1e30f};
    for (auto& c : corners) {
        Vec3 w = obj.transformPoint(c);
        lo = {std::min(lo.x, w.x), std::min(lo.y, w.y), std::min(lo.z, w.z)};
        hi = {std::max(hi.x, w.x), std::max(hi.y, w.y), std::max(hi.z, w.z)};
    }
    return {(lo + hi) * 0.5f, hi - lo};
}

Bounds SpriteRenderer::bounds() const {
    if (!sprite) return {gameObject().position(), {}};
    return transformedBounds(gameObject(), sprite->worldSize(), sprite->pivot);
}

Bounds SpriteMeshSkin::bounds() const {
    if (!mesh || !mesh->sprite) return {gameObject().position(), {}};
    return transformedBounds(gameObject(), mesh->sprite->worldSize(), mesh->sprite->pivot, mesh->offset);
}

} // namespace ld
