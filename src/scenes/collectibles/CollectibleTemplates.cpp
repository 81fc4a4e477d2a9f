/*
 * Registers builder functions under template names; each builder fills an empty root object with
 * its sprite, particles, sound and behaviour. The coin ties three of them together: its collector
 * holds the burst and the flying particle, which it loads by name. The hidden objects share one
 * builder that differs only in the name it captured.
 */
#include "scenes/collectibles/CollectibleTemplates.h"

#include "collectibles/CollectorParticle.h"
#include "collectibles/GoldCollector.h"
#include "collectibles/RemoveAfter.h"
#include "core/Animation.h"
#include "core/Audio.h"
#include "core/Physics.h"
#include "core/Resources.h"
#include "core/Scene.h"
#include "core/Sprite.h"

#include <string>

namespace ld {

namespace {

// The base of the drawing order: the trail lies at 19, behind the objects and coins at 20, then
// come the burst at 21 and the flying coin at 22.
constexpr int kObjectOrder = 20;

// The burst where a coin was taken, with the coin's sound.
void coinSpark(GameObject& root) {
    root.name = "CoinSpark";
    auto* burst = root.addComponent<ParticleSystem>();
    burst->sprite = loadSprite("Golds/coin_spark");
    burst->burst = 10;
    burst->emissionRate = 0;
    burst->lifetime = 0.6f;
    burst->startSpeed = 2.5f;
    burst->spreadDegrees = 180;
    burst->startSize = 0.45f;
    burst->duration = 0.1f;
    burst->playOnAwake = true;
    burst->sortingOrder = kObjectOrder + 1;
    root.addComponent<AudioSource>()->clip = loadClip("Effects/coin");
    // Leaves time for the burst to finish: particles start within 0.1 seconds and live 0.6, so the
    // last is gone after about 0.7.
    root.addComponent<RemoveAfter>()->seconds = 1.0f;
}

// The small coin that flies into the counter; shown by its createItem.
void coinSparkMove(GameObject& root) {
    root.name = "CoinSparkMove";
    root.setActive(false);
    auto* art = root.addComponent<SpriteRenderer>();
    art->sprite = loadSprite("Golds/coin_particle");
    art->sortingOrder = kObjectOrder + 2;
    root.addComponent<CollectorParticle>()->type = false;
}

void coin(GameObject& root) {
    root.name = "Gold";
    root.setLocalScale({1.5f, 1.5f, 1});
    auto* art = root.addComponent<SpriteRenderer>();
    art->sprite = loadSprite("Golds/coin");
    art->sortingOrder = kObjectOrder;
    root.addComponent<CircleArea>(0.3f);
    auto* collector = root.addComponent<GoldCollector>();
    collector->coinSpark = Ref<GameObject>(loadTemplate("Golds/CoinSpark"));
    collector->coinSparkMove = Ref<GameObject>(loadTemplate("Golds/CoinSparkMove"));
}

} // namespace

void registerCollectibleTemplates(Resources& resources) {
    for (int n = 0; n < 24; ++n) {
        const std::string name = "hidden_" + std::to_string(n);
        // The name is captured by value because the loop's string is gone when its pass ends.
        resources.registerTemplate("HiddenObjects/" + name, [name](GameObject& root) {
            root.name = name;
            auto* art = root.addComponent<SpriteRenderer>();
            art->sprite = loadSprite("HiddenObjects/" + name);
            art->sortingOrder = kObjectOrder;
        });
    }
    resources.registerTemplate("ParticleMove/ParticleMove_Hidden", [](GameObject& root) {
        root.name = "ParticleMove_Hidden";
        auto* trail = root.addComponent<ParticleSystem>();
        trail->sprite = loadSprite("ParticleMove/ParticleMove_Hidden");
        trail->looping = true;
        trail->playOnAwake = true;
        // With a lifetime of 0.8 seconds this keeps about 11 sparkles alive at once.
        trail->emissionRate = 14;
        trail->lifetime = 0.8f;
        trail->startSpeed = 0.8f;
        trail->spreadDegrees = 180;
        trail->startSize = 0.35f;
        trail->sortingOrder = kObjectOrder - 1;
    });
    // Both sparks are registered ahead of the coin, whose builder loads them by exactly these
    // names.
    resources.registerTemplate("Golds/CoinSpark", coinSpark);
    resources.registerTemplate("Golds/CoinSparkMove", coinSparkMove);
    resources.registerTemplate("Golds/Gold", coin);
}

} // namespace ld
