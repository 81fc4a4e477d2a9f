#include "level/IdleHint.h"

#include "audio/MusicManager.h"
#include "audio/SoundManager.h"
#include "audio/VoiceLines.h"
#include "core/Animation.h"
#include "core/Engine.h"
#include "core/Input.h"
#include "level/LevelStatusController.h"
#include "level/PlayerMove.h"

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
    dueAt_ = firstDelay;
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
    if (voiceIsPlaying()) return;
    idle_ += Time::deltaTime();
    if (idle_ < dueAt_) return;
    giveHint();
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
    playVoiceLine(line);
}

// After the diver's own paddling has posed the arm this frame.
void IdleHint::lateUpdate() {
    if (waveLeft_ <= 0) return;
    GameObject* d = diver.get();
    GameObject* arm = d ? d->child(3) : nullptr;
    const float dt = Time::deltaTime();
    waveLeft_ -= dt;
    wavePhase_ += dt * kSwingRate;
    if (arm && waveLeft_ > 0) arm->setLocalEulerAngles({0, 0, kArmRaised + kArmSwing * std::sin(wavePhase_)});
}

} // namespace ld
