/*
 * Turns a touch into two spawned effects and the coin's own removal; the count itself is left to
 * the flying particle when it lands.
 */
#include "collectibles/GoldCollector.h"

#include "audio/SoundManager.h"
#include "collectibles/CollectorParticle.h"
#include "core/Audio.h"
#include "core/Engine.h"
#include "core/Physics.h"

namespace ld {

void GoldCollector::onTriggerStay(TriggerArea& other) {
    if (taken_ || other.gameObject().name != "PlayerCoinCollector") return;
    taken_ = true;
    GameObject& self = gameObject();
    const Vec3 at = self.position();
    Engine& engine = Engine::current();
    if (GameObject* t = coinSpark.get()) {
        GameObject* spark = engine.instantiate(*t, at);
        if (soundIsOn())
            if (auto* src = spark->getComponent<AudioSource>()) src->play();
    }
    if (GameObject* t = coinSparkMove.get()) {
        GameObject* flyer = engine.instantiate(*t, at);
        // The copy starts inactive like its template, so it must be switched on here for its
        // flight to begin.
        if (auto* particle = flyer->getComponent<CollectorParticle>()) particle->createItem();
    }
    engine.destroy(&self);
}

} // namespace ld
