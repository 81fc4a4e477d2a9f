// RigidBody: makes its object move under gravity and a velocity, one physics step at a
// time. The body lives in the x-y plane: each step it starts from the object's world
// position (so setting the object's position moves the body), moves, and puts the
// object at the new x and y; the object keeps its z and its rotation.
//
// Integration per step of dt seconds (semi-implicit Euler, as Box2D integrates):
//   dynamic:   velocity += gravity * gravityScale * dt;  position += velocity * dt
//   kinematic: position += velocity * dt  (gravity does not act)
// A body on an inactive object, a template or an object being destroyed stands still.
// Trigger areas on the same object follow it like any area follows its object.
#pragma once

#include "core/Component.h"
#include "core/Math.h"

#include <cstddef>

namespace ld {

class PhysicsWorld;

enum class BodyType { dynamic, kinematic };

class RigidBody : public Component {
    LD_COMPONENT(RigidBody)
public:
    RigidBody() = default;
    // A copy carries the settings and the velocity, never the world's state.
    RigidBody(const RigidBody& o);
    ~RigidBody() override;

    BodyType type = BodyType::dynamic;
    Vec2 velocity{};         // world units per second; may be set at any time
    float gravityScale = 1;  // multiplies the world's gravity; 0 leaves only the velocity

    void onAttach() override;
    void onDetach() override;

private:
    friend class PhysicsWorld;
    PhysicsWorld* world_ = nullptr; // the world this body is registered with
    std::size_t slot_ = 0;          // its place in that world's list
};

} // namespace ld
