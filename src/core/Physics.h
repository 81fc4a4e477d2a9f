// The 2D trigger physics: trigger areas (PhysicsArea.h), rigid bodies (PhysicsBody.h),
// and the world that steps them and reports which areas overlap.
//
// One step (step(dt), run by the engine after every behaviour's fixedUpdate):
//   1 rigid bodies move their objects (PhysicsBody.h)
//   2 every enabled area of a live, active object that is not being destroyed is placed
//     where its object is now; the others are out of the world
//   3 the overlaps are brought up to date: two areas overlap when their shapes share a
//     point, edges included; areas on the same object never report each other, and
//     neither do two quiet areas (below)
//   4 the reports of this step are delivered, in this order:
//       onTriggerLeave for every pair that stopped overlapping,
//       onTriggerEnter for every pair that started overlapping,
//       onTriggerStay  for every pair that already overlapped at the previous step.
//     So a pair hears enter on its first step, stay on each later step (not on the
//     first) and leave on the first step it no longer overlaps. Within each kind, pairs
//     come in order of their areas' registration (the order the areas were added to
//     their objects): by the earlier area, then by the other; the object of the earlier
//     area hears first. Each side's object passes the call, in component order, to every
//     enabled behaviour on it that has awoken; the argument is the other area.
//
// Who is paired: an area listens when its object carries a component that answers
// trigger reports (a behaviour class overriding onTriggerEnter, Stay or Leave, enabled or
// not; Component::answersTriggerReports) or when the area is marked with
// setReportsWanted. A listening area is paired with every area it overlaps; two quiet
// areas never are: neither could hear the other, and a field of fish would otherwise
// cost a pair for every two fish that touch. Quiet areas are still found by point
// queries and by the listening areas they touch. Reports belong to the pair: an object
// that gains its first listening component hears enter, at the next step, for every
// quiet area it already overlaps, and stay for the listening ones (that pair went on);
// one that loses its last one ends its pairs with quiet areas, unheard. overlapCount()
// counts the pairs made.
//
// Going away: an area that is disabled, whose object is deactivated, destroyed or put
// under a template, or that is removed from its object, is out of the world at the next
// step, and its partners hear onTriggerLeave then (so does its own object, while it is
// active and not being destroyed). When the other area no longer exists by then (it was
// destroyed or removed after the last step), `other` is a stand-in: a copy of the area on
// a detached, never-live object with the same name and tag, placed, turned and scaled as
// the area last was; it lives until the next step. An object being destroyed hears
// nothing more.
//
// Handlers may destroy objects, add or remove areas and bodies, enable and disable, move
// and resize: reports are collected first, and each call checks that its receiver is
// still there. A report is still delivered when a handler earlier in the same step
// changed the other area; the consequences are reported at the next step.
//
// Under the hood: two of Box2D's dynamic trees of fattened boxes, one for listening
// areas and one for quiet ones, find the pairs of areas that may overlap, and each pair
// is tested exactly when one of its areas moved or changed size (boxes at an angle by
// Box2D's GJK overlap test). Nothing sleeps, so a pair that never moves keeps its stays.
// Cost per step: one pass over the areas, plus work for the areas that moved and for the
// pairs made.
#pragma once

#include "core/Engine.h"
#include "core/Math.h"
#include "core/PhysicsArea.h"
#include "core/PhysicsBody.h"

#include <cstddef>
#include <memory>
#include <vector>

namespace ld {

class PhysicsWorld {
public:
    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // One physics step of dt seconds: bodies move, areas follow their objects, then
    // trigger leave, enter and stay are reported (see above).
    void step(float dt);

    // Every enabled area of an active, live object not being destroyed, whose shape as it
    // lies now contains the world point (edges included), in order of registration
    // (the order the areas were added to their objects). Sees objects moved or areas
    // resized since the last step, and areas added since then: each call looks at every
    // registered area, so keep it to taps, not every frame for many callers.
    std::vector<TriggerArea*> overlapPoint(Vec2 worldPoint) const;
    // The same into `out` (cleared first), for callers that keep a buffer.
    void overlapPoint(Vec2 worldPoint, std::vector<TriggerArea*>& out) const;

    // World units per second squared; default (0, -9.81).
    Vec2 gravity() const { return gravity_; }
    void setGravity(Vec2 g) { gravity_ = g; }

    // Diagnostics: areas in the world at the last step, and pairs (at least one side
    // listening) overlapping then.
    std::size_t areaCount() const;
    std::size_t overlapCount() const;

private:
    struct Impl;
    friend class TriggerArea;
    friend class RigidBody;
    void addArea(TriggerArea& a);
    void removeArea(TriggerArea& a);
    void addBody(RigidBody& b);
    void removeBody(RigidBody& b);
    void moveBodies(float dt);

    Vec2 gravity_{0, -9.81f};
    std::vector<RigidBody*> bodies_; // registration order; null where one has gone
    std::unique_ptr<Impl> impl_;
};

// Short accessor for behaviours.
namespace Physics {
inline std::vector<TriggerArea*> overlapPoint(Vec2 worldPoint) {
    return Engine::current().physics().overlapPoint(worldPoint);
}
} // namespace Physics

} // namespace ld
