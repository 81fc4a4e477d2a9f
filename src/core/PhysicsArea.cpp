/*
 * Turns an area's local settings and its object's parent chain into a world-space shape, and keeps
 * the area registered with the physics world while it is attached. A non-null world_ marks an area
 * as registered: attaching adds it to the current engine's world, detaching or destruction takes
 * it out. place() walks the chain once for centre, angle, scale and activity, then the virtual
 * fillShape() adds the sizes of the concrete kind.
 */
#include "core/PhysicsArea.h"

#include "core/GameObject.h"
#include "core/Physics.h"

#include <algorithm>
#include <cmath>

namespace ld {

// ---- AreaShape --------------------------------------------------------------------

bool AreaShape::empty() const {
    // Full extents are compared, not halves: a radius of 0.00004 spans 0.00008, under 0.0001, so
    // it is empty.
    if (kind == Kind::circle) return 2 * radius < kMinExtent;
    return 2 * halfSize.x < kMinExtent || 2 * halfSize.y < kMinExtent;
}

bool AreaShape::contains(Vec2 p) const {
    // The tests below include the edge, so without this a zero-sized shape would still contain its
    // own centre.
    if (empty()) return false;
    const Vec2 d = p - center;
    if (kind == Kind::circle) return d.x * d.x + d.y * d.y <= radius * radius;
    const float c = std::cos(angle), s = std::sin(angle);
    // Turns the offset back by the angle into the box's own axes: at 90 degrees, (0, 2) becomes lx
    // = 2, ly = 0.
    const float lx = c * d.x + s * d.y;
    const float ly = -s * d.x + c * d.y;
    return std::fabs(lx) <= halfSize.x && std::fabs(ly) <= halfSize.y;
}

// ---- TriggerArea ------------------------------------------------------------------

TriggerArea::TriggerArea(const TriggerArea& o)
    : Component(o), enabled_(o.enabled_), reportsWanted_(o.reportsWanted_), offset_(o.offset_) {}

TriggerArea::~TriggerArea() {
    if (world_) world_->removeArea(*this);
}

void TriggerArea::onAttach() {
    if (world_) return;
    if (auto* e = Engine::currentOrNull()) e->physics().addArea(*this);
}

void TriggerArea::onDetach() {
    // world_ is cleared by the world when it goes first (components of templates can
    // outlive the engine), so this never reaches a world that is gone.
    if (world_) world_->removeArea(*this);
}

bool TriggerArea::place(AreaShape& s, Vec2& absScale) const {
    const GameObject* self = owner();
    if (!self) {
        s.center = offset_;
        s.angle = 0;
        absScale = {1, 1};
        fillShape(s, absScale);
        return false;
    }
    // One walk up the chain, composing exactly as GameObject::transformPoint,
    // rotation() and lossyScale() do. Most objects are not rotated: skip the
    // quaternion work for them.
    Vec3 p{offset_.x, offset_.y, 0};
    Quat r{};
    bool rotated = false;
    Vec3 scale{1, 1, 1};
    bool active = true;
    for (const GameObject* g = self; g; g = g->parent()) {
        // The walk goes on past an inactive object, since the shape is still wanted.
        if (!g->activeSelf()) active = false;
        const Quat lr = g->localRotation();
        const Vec3 ls = g->localScale();
        // Scale, turn, then move, from child to root: (1, 0) with scale 2, 90 degrees and position
        // (5, 0) ends at (5, 2).
        p = mul(ls, p);
        if (lr.x != 0 || lr.y != 0 || lr.z != 0) {
            p = lr.rotate(p);
            r = rotated ? lr * r : lr;
            rotated = true;
        }
        p += g->localPosition();
        scale = mul(ls, scale);
    }
    s.center = {p.x, p.y};
    s.angle = 0;
    if (rotated) {
        // Mirroring never enters the angle; it reaches the centre through p and is dropped from
        // the sizes by fabs.
        const Vec3 ex = r.rotate(Vec3{1, 0, 0});
        s.angle = std::atan2(ex.y, ex.x);
    }
    absScale = {std::fabs(scale.x), std::fabs(scale.y)};
    fillShape(s, absScale);
    return active;
}

AreaShape TriggerArea::worldShape() const {
    AreaShape s;
    Vec2 absScale;
    place(s, absScale);
    return s;
}

// ---- shapes -----------------------------------------------------------------------

void BoxArea::fillShape(AreaShape& s, Vec2 absScale) const {
    s.kind = AreaShape::Kind::box;
    s.halfSize = {0.5f * size_.x * absScale.x, 0.5f * size_.y * absScale.y};
    s.radius = 0;
}

TriggerArea* BoxArea::addCopyTo(GameObject& obj) const { return obj.addComponent<BoxArea>(*this); }

void CircleArea::fillShape(AreaShape& s, Vec2 absScale) const {
    s.kind = AreaShape::Kind::circle;
    s.radius = radius_ * std::max(absScale.x, absScale.y);
    s.halfSize = {s.radius, s.radius};
}

TriggerArea* CircleArea::addCopyTo(GameObject& obj) const { return obj.addComponent<CircleArea>(*this); }

} // namespace ld
