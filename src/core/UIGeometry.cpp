/*
 * Computes the world-space shapes that UI hit tests, clipping and drawing share. worldQuad() keeps
 * rotation and mirroring, while bounds() reduces a quad to an upright box.
 */
#include "core/UIGeometry.h"

#include "core/GameObject.h"
#include "core/Resources.h"

#include <algorithm>

namespace ld {

Quad worldQuad(const GameObject& obj, Vec2 size) {
    const float hx = size.x * 0.5f, hy = size.y * 0.5f;
    const Vec3 local[4] = {{-hx, -hy, 0}, {hx, -hy, 0}, {hx, hy, 0}, {-hx, hy, 0}};
    Quad q;
    for (int i = 0; i < 4; ++i) q.p[i] = obj.transformPoint(local[i]).xy();
    return q;
}

// With lo (0.5, 0) and hi (1, 1) the result is the right half of q.
Quad subQuad(const Quad& q, Vec2 lo, Vec2 hi) {
    // Bilinear over the (parallelogram) quad.
    auto at = [&q](float u, float v) {
        Vec2 bottom = q.p[0] + (q.p[1] - q.p[0]) * u;
        Vec2 top = q.p[3] + (q.p[2] - q.p[3]) * u;
        return bottom + (top - bottom) * v;
    };
    return Quad{{at(lo.x, lo.y), at(hi.x, lo.y), at(hi.x, hi.y), at(lo.x, hi.y)}};
}

bool contains(const Quad& q, Vec2 p) {
    auto cross = [](Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; };
    // Twice the signed area: mirrored quads wind the other way, collapsed ones have none.
    float area = 0;
    // Corners in the order of Quad run counter-clockwise and give a positive sum; a mirrored quad
    // gives a negative one.
    for (int i = 0; i < 4; ++i) area += cross(q.p[i], q.p[(i + 1) % 4]);
    if (std::fabs(area) < 1e-12f) return false;
    const float sign = area > 0 ? 1.0f : -1.0f;
    for (int i = 0; i < 4; ++i) {
        Vec2 a = q.p[i], b = q.p[(i + 1) % 4];
        // Multiplying by sign makes inside positive for either winding; the small tolerance lets
        // points on an edge count as inside.
        if (sign * cross(b - a, p - a) < -1e-6f) return false;
    }
    return true;
}

Box bounds(const Quad& q) {
    Box b{q.p[0], q.p[0]};
    for (const Vec2& p : q.p) {
        b.min = {std::min(b.min.x, p.x), std::min(b.min.y, p.y)};
        b.max = {std::max(b.max.x, p.x), std::max(b.max.y, p.y)};
    }
    return b;
}

// Boxes that do not meet give a min above the max on some axis, and contains() is then false for
// every point.
Box intersect(const Box& a, const Box& b) {
    return {{std::max(a.min.x, b.min.x), std::max(a.min.y, b.min.y)},
            {std::min(a.max.x, b.max.x), std::min(a.max.y, b.max.y)}};
}

Vec2 spriteUISize(const Sprite* s) {
    if (!s || s->pixelsPerUnit <= 0) return {};
    Vec2 w = s->worldSize();
    return {w.x * kUIPixelsPerUnit, w.y * kUIPixelsPerUnit};
}

} // namespace ld
