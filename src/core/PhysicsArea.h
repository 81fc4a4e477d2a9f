// Trigger areas: the shapes that report when they start, go on and stop overlapping
// (PhysicsWorld, Physics.h). Every area is a sensor: areas never push each other.
//
// An area lies where its object lies: its centre is the object's local point `offset`,
// it turns with the object's rotation about z and its sizes grow with the absolute
// value of the object's world (lossy) scale. Only areas on live objects are in the
// world; an area on a template is inert until the template is copied into a scene.
//
// Lifetime: an area belongs to its object like any component. A TriggerArea& handed to a
// trigger call is valid for that call only; keep a Ref<TriggerArea> across frames.
#pragma once

#include "core/Component.h"
#include "core/Math.h"

#include <cmath>
#include <cstdint>

namespace ld {

class GameObject;
class PhysicsWorld;

// Where an area lies in the world at this moment.
struct AreaShape {
    enum class Kind { box, circle };
    Kind kind = Kind::box;
    Vec2 center{};   // world units
    float angle = 0; // radians, counter-clockwise: the direction of the object's x axis
    Vec2 halfSize{}; // box: half the width and height, world units
    float radius = 0; // circle: world units

    // Smaller than this in any direction (world units), an area overlaps nothing.
    static constexpr float kMinExtent = 1e-4f;
    bool empty() const;
    // Inside or on the edge.
    bool contains(Vec2 worldPoint) const;
};

class TriggerArea : public Component {
public:
    TriggerArea() = default;
    // A copy carries the settings (enabled, offset, size), never the world's state.
    TriggerArea(const TriggerArea& o);
    ~TriggerArea() override;

    // A disabled area is out of the world: its partners hear it leave at the next step.
    bool enabled() const { return enabled_; }
    void setEnabled(bool e) { enabled_ = e; }
    // A quiet area (one whose object has no component answering trigger reports) is
    // paired only with areas that listen; marked as wanting reports, it is paired like a
    // listening one with every area it touches. Default false. Copies carry the mark.
    bool reportsWanted() const { return reportsWanted_; }
    void setReportsWanted(bool w) { reportsWanted_ = w; }
    // The area's centre in the object's local units (scaled, turned and mirrored with it).
    Vec2 offset() const { return offset_; }
    void setOffset(Vec2 o) { offset_ = o; }

    // The area as it lies now, computed from the object's current transform.
    AreaShape worldShape() const;
    // True when the world point lies inside the area as it lies now (edges included).
    // Ignores `enabled` and the object's state; PhysicsWorld::overlapPoint checks those.
    bool overlapPoint(Vec2 worldPoint) const { return worldShape().contains(worldPoint); }

    void onAttach() override;
    void onDetach() override;

protected:
    // The shape in world units for the object's absolute world scale (x, y).
    virtual void fillShape(AreaShape& shape, Vec2 absScale) const = 0;

private:
    friend class PhysicsWorld;
    // Fills the shape as it lies now and the absolute world scale; returns whether the
    // object is active in the hierarchy (one walk up the parent chain for all three).
    bool place(AreaShape& shape, Vec2& absScale) const;
    // A copy of this area added to `obj` (the stand-in of an area that has gone).
    virtual TriggerArea* addCopyTo(GameObject& obj) const = 0;

    bool enabled_ = true;
    bool reportsWanted_ = false;
    Vec2 offset_{};
    PhysicsWorld* world_ = nullptr;   // the world this area is registered with
    std::uint32_t slot_ = 0;          // its record in that world
};

// A rectangle, axis-aligned in the object's local frame.
class BoxArea final : public TriggerArea {
    LD_COMPONENT(BoxArea)
public:
    BoxArea() = default;
    explicit BoxArea(Vec2 size) : size_{std::fabs(size.x), std::fabs(size.y)} {}

    // Width and height in the object's local units; default 1 x 1. May change at any time;
    // the world picks the new size up at the next step (point queries at once).
    Vec2 size() const { return size_; }
    void setSize(Vec2 s) { size_ = {std::fabs(s.x), std::fabs(s.y)}; }

protected:
    void fillShape(AreaShape& shape, Vec2 absScale) const override;

private:
    TriggerArea* addCopyTo(GameObject& obj) const override;
    Vec2 size_{1, 1};
};

// A circle; its radius grows with the larger of the object's x and y scales.
class CircleArea final : public TriggerArea {
    LD_COMPONENT(CircleArea)
public:
    CircleArea() = default;
    explicit CircleArea(float radius) : radius_(std::fabs(radius)) {}

    // Radius in the object's local units; default 0.5.
    float radius() const { return radius_; }
    void setRadius(float r) { radius_ = std::fabs(r); }

protected:
    void fillShape(AreaShape& shape, Vec2 absScale) const override;

private:
    TriggerArea* addCopyTo(GameObject& obj) const override;
    float radius_ = 0.5f;
};

} // namespace ld
