/*
 * Counts idle time in update() and, once a hint is due, has giveHint() choose the line and load
 * the timers for the arm and the hand; lateUpdate() then runs those timers down. Counting and
 * showing are separate: a press resets the count but lets a wave or a pointing hand already under
 * way finish.
 */
#include "level/IdleHint.h"

#include "audio/MusicManager.h"
#include "audio/SoundManager.h"
#include "audio/VoiceLines.h"
#include "core/Animation.h"
#include "core/Engine.h"
#include "core/Input.h"
#include "level/FishItem.h"
#include "level/LevelStatusController.h"
#include "level/PlayerMove.h"
#include "progress/Keys.h"

#include <cmath>

namespace ld {

namespace {
constexpr int kFishPerLevel = 10;
constexpr int kObjectsPerLevel = 3;
// The right arm (child 3) raised over the head, swinging either side of it.
constexpr float kArmRaised = 150.0f;
constexpr float kArmSwing = 25.0f;
constexpr float kSwingRate = 11.0f; // radians per second
} // namespace

void IdleHint::start() {
    if (!diver) diver = Ref<GameObject>(findWithTag("Player"));
    if (GameObject* p = pointer.get()) p->setActive(false);
    dueAt_ = firstDelay;
}

// Scans the live objects for the closest fish whose stored key is not yet OK. Fish without a name
// are skipped, as the name forms that key. On equal distances the first one visited stays.
GameObject* IdleHint::nearestNewFish() const {
    GameObject* d = diver.get();
    if (!d) return nullptr;
    GameObject* best = nullptr;
    float bestDistance = 0;
    Engine::current().forEachLive([&](GameObject& o) {
        auto* f = o.getComponent<FishItem>();
        if (!f || f->otherFish || f->name.empty() || !o.activeInHierarchy()) return;
        if (o.tag != "BigFish" && o.tag != "StaticItem") return;
        if (prefs().getString(keys::fish(f->name)) == keys::kFishOk) return;
        const float dist = distance(o.position(), d->position());
        if (!best || dist < bestDistance) {
            best = &o;
            bestDistance = dist;
        }
    });
    return best;
}

bool IdleHint::canSteer() const {
    GameObject* d = diver.get();
    auto* move = d ? d->getComponent<PlayerMove>() : nullptr;
    return move && move->enabled() && d->activeInHierarchy();
}

std::string IdleHint::hintLine() const {
    LevelStatusController* l = level.get();
    if (!l) return std::string(voice::kHintFish);
    if (l->fishCount < kFishPerLevel) return std::string(voice::kHintFish);
    if (l->objectCount < kObjectsPerLevel) return std::string(voice::kHintObject);
    return {};
}

void IdleHint::update() {
    if (Input::pointerPressed()) {
        idle_ = 0;
        dueAt_ = firstDelay;
        return;
    }
    if (!canSteer()) {
        idle_ = 0;
        dueAt_ = firstDelay;
        return;
    }
    // Unlike the two resets above, this keeps the seconds already counted.
    if (voiceIsPlaying()) return;
    idle_ += Time::deltaTime();
    if (idle_ < dueAt_) return;
    giveHint();
    // Idle time runs on after a hint, so with the default delays hints fall due at about 8, 28 and
    // 48 seconds.
    dueAt_ = idle_ + repeatDelay;
}

void IdleHint::giveHint() {
    const std::string line = hintLine();
    if (line.empty()) return;
    ++hints_;
    if (GameObject* d = diver.get())
        if (auto* anim = d->getComponent<Animator>()) anim->setTrigger("wave");
    waveLeft_ = waveSeconds;
    wavePhase_ = 0;
    // The object line has no target, so the hand stays hidden and the place of the hidden object
    // is not given away.
    target_ = Ref<GameObject>(line == voice::kHintFish ? nearestNewFish() : nullptr);
    pointLeft_ = target_ ? pointSeconds : 0;
    playVoiceLine(line);
}

// The hand sits under the fish, its fingertip up towards it (clear of the marker above
// it), and bobs.
void IdleHint::point(float dt) {
    GameObject* p = pointer.get();
    if (!p) return;
    GameObject* fish = target_.get();
    // When the target is gone the time drops to zero, which hides the hand in this same call.
    pointLeft_ = fish ? pointLeft_ - dt : 0;
    const bool on = pointLeft_ > 0;
    if (p->activeSelf() != on) p->setActive(on);
    if (!on) {
        target_ = {};
        return;
    }
    const float bob = 0.15f * std::sin(static_cast<float>(Time::time()) * 5.0f);
    const Vec3 at = fish->position();
    p->setPosition({at.x, at.y - 1.1f + bob, at.z});
}

// After the diver's own paddling has posed the arm this frame.
void IdleHint::lateUpdate() {
    GameObject* d = diver.get();
    GameObject* arm = d ? d->child(3) : nullptr;
    const float dt = Time::deltaTime();
    point(dt);
    if (waveLeft_ <= 0) return;
    waveLeft_ -= dt;
    wavePhase_ += dt * kSwingRate;
    // The angle swings between 125 and 175 degrees, one full swing taking about 0.57 s. Once the
    // time is up the arm is no longer written here.
    if (arm && waveLeft_ > 0) arm->setLocalEulerAngles({0, 0, kArmRaised + kArmSwing * std::sin(wavePhase_)});
}

} // namespace ld
