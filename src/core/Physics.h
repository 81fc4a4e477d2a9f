// 2D trigger physics (placeholder surface; the Box2D world fills it in).
#pragma once

#include "core/Component.h"
#include "core/Math.h"

#include <vector>

namespace ld {

class TriggerArea : public Component {
public:
    bool enabled = true;
};

class PhysicsWorld {
public:
    PhysicsWorld();
    ~PhysicsWorld();
    // One physics step of dt seconds: areas follow their objects, bodies move,
    // then trigger enter, stay and leave are reported.
    void step(float dt);
};

} // namespace ld
