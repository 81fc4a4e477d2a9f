/*
 * Destroys the parent of a tagged object that enters this trigger; a tagged object without a
 * parent stays.
 */
#include "minigames/EndlessGameClearObstacles.h"

#include "core/Engine.h"
#include "core/PhysicsArea.h"

namespace ld {

void EndlessGameClearObstacles::onTriggerEnter(TriggerArea& other) {
    if (other.gameObject().tag != "EndlessObstacle") return;
    if (GameObject* obstacle = other.gameObject().parent()) Engine::current().destroy(obstacle);
}

} // namespace ld
