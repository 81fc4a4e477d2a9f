#include "core/Physics.h"

namespace ld {
PhysicsWorld::PhysicsWorld() = default;
PhysicsWorld::~PhysicsWorld() = default;
void PhysicsWorld::step(float) {}
} // namespace ld
