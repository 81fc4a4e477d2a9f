/*
 * Plays one round of animation and bubbles as a timed sequence that ends by starting the next, so
 * no update() is needed.
 */
#include "level/OysterController.h"

#include "core/Animation.h"
#include "core/Engine.h"

namespace ld {

namespace {
void trigger(GameObject& o, const char* name) {
    if (auto* a = o.getComponent<Animator>()) a->setTrigger(name);
}
} // namespace

void OysterController::start() { startSequence(setBubbles()); }

Sequence OysterController::setBubbles() {
    GameObject& self = gameObject();
    // Drawn anew each round, which keeps several oysters out of step; a round lasts 7 to 8
    // seconds.
    co_await wait(random().range(0.0f, 1.0f));
    trigger(self, "swim");
    co_await wait(1.0f);
    if (GameObject* c2 = self.child(2))
        if (auto* bubbles = c2->getComponent<ParticleSystem>()) {
            bubbles->simulate(2.0f, true);
            bubbles->play();
        }
    co_await wait(1.0f);
    trigger(self, "stop");
    co_await wait(5.0f);
    startSequence(setBubbles());
}

} // namespace ld
