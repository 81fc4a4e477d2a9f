// Rectangles of UI elements in world space and on screen; shared by the UI files.
#pragma once

#include "core/Math.h"

namespace ld {

class GameObject;
struct Sprite;

// UI pixels per world unit.
constexpr float kUIPixelsPerUnit = 100;

// Four corners: the rectangle's bottom-left, bottom-right, top-right and top-left, in that
// order (a mirrored element has them mirrored too).
struct Quad {
    Vec2 p[4];
};

// Axis-aligned box.
struct Box {
    Vec2 min, max;
    bool contains(Vec2 q) const { return q.x >= min.x && q.x <= max.x && q.y >= min.y && q.y <= max.y; }
    bool overlaps(const Box& o) const {
        return min.x <= o.max.x && o.min.x <= max.x && min.y <= o.max.y && o.min.y <= max.y;
    }
};

// The world corners (x, y) of a rectangle of `size` local units centred on the object.
Quad worldQuad(const GameObject& obj, Vec2 size);
// The part of q between the fractions lo and hi of its width and height (0..1 from its
// bottom-left corner).
Quad subQuad(const Quad& q, Vec2 lo, Vec2 hi);
// True when p lies inside or on the edge of q; a collapsed quad contains nothing.
bool contains(const Quad& q, Vec2 p);
Box bounds(const Quad& q);
Box intersect(const Box& a, const Box& b);
// A sprite's native size in UI pixels; zero for null.
Vec2 spriteUISize(const Sprite* s);

} // namespace ld
