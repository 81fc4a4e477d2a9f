/*
 * Alternates rest and movement: the startDelay sequence waits and then sets startFlag, and update
 * ends the burst, clears the flag and starts the next sequence.
 */
#include "level/StarFishController.h"

#include "core/Animation.h"
#include "core/Engine.h"

namespace ld {

namespace {
void trigger(GameObject& o, const char* name) {
    if (auto* a = o.getComponent<Animator>()) a->setTrigger(name);
}
} // namespace

void StarFishController::start() { startSequence(startDelay(1)); }

void StarFishController::update() {
    const float now = static_cast<float>(Time::time());
    if (!startFlag || now < startTime + kBurstSeconds) return;
    startFlag = false;
    trigger(gameObject(), "stop");
    // Two draws follow each other: a 4 here lets startDelay rest anywhere from 0 to 4 seconds.
    startSequence(startDelay(random().range(3.0f, 5.0f)));
}

Sequence StarFishController::startDelay(float waitTime) {
    co_await wait(random().range(0.0f, waitTime));
    trigger(gameObject(), "swim");
    startFlag = true;
    startTime = static_cast<float>(Time::time());
}

} // namespace ld
