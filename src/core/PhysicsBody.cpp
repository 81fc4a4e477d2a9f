#include "core/PhysicsBody.h"

#include "core/Physics.h"

namespace ld {

RigidBody::RigidBody(const RigidBody& o)
    : Component(o), type(o.type), velocity(o.velocity), gravityScale(o.gravityScale) {}

RigidBody::~RigidBody() {
    if (world_) world_->removeBody(*this);
}

void RigidBody::onAttach() {
    if (world_) return;
    if (auto* e = Engine::currentOrNull()) e->physics().addBody(*this);
}

void RigidBody::onDetach() {
    // Cleared by the world if it goes first (templates can outlive the engine).
    if (world_) world_->removeBody(*this);
}

} // namespace ld
