/*
 * Flies a particle to a counter in the status bar and hands a coin over on landing. createItem()
 * activates the object, start() finds the target and begins the flight, and the end of the tween
 * starts removeItem().
 */
#include "collectibles/CollectorParticle.h"

#include "collectibles/GoldController.h"
#include "core/Engine.h"
#include "core/Tween.h"

namespace ld {

void CollectorParticle::createItem() { gameObject().setActive(true); }

void CollectorParticle::start() {
    GameObject* status = findObject("GameStatus");
    GameObject* counter = status ? status->child(type ? 0 : 2) : nullptr;
    GameObject* first = counter ? counter->child(0) : nullptr;
    target = Ref<GameObject>(first ? first->child(0) : nullptr);
    if (GameObject* c = findObject("GoldController"))
        controller = Ref<GoldController>(c->getComponent<GoldController>());
    GameObject* t = target.get();
    if (!t) return;
    GameObject& self = gameObject();
    self.setParent(t, true);
    // A weak reference, as the particle may be destroyed before the tween ends.
    Ref<CollectorParticle> me(this);
    Tween::moveLocalTo(&self, t->localPosition(), {.time = 1.0f, .easing = Ease::linear, .onComplete = [me] {
                                                       if (me) me->startSequence(me->removeItem());
                                                   }});
}

Sequence CollectorParticle::removeItem() {
    if (!type)
        if (GoldController* c = controller.get()) c->updateCollectedCoin();
    // The coin is counted before this wait, so a scene change during it loses nothing.
    co_await wait(0.5f);
    Engine::current().destroy(&gameObject());
}

} // namespace ld
