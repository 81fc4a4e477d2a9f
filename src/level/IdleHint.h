// IdleHint: helps a child who has stopped playing. After `firstDelay` seconds without a
// press in the level, the diver waves (its Animator gets the trigger "wave" and the right
// arm swings over its head) and a voice line says what to do next: touch a fish while
// the level has fish left to meet, then look for a hidden object; nothing once both are
// done. With the fish line a hand (`pointer`, a world sprite) points at the nearest fish
// not yet met for a few seconds, so the hint shows as well as says what to touch.
// Without a press it comes back calmly, every `repeatDelay` seconds. Any press
// starts the count again.
//
// The count stands still while the game is paused (scaled time), while a voice line
// plays (the child is listening) and while the diver cannot be steered (a panel, a
// mini-game or the way through the cave): there is nothing to hint then.
#pragma once

#include "core/Behaviour.h"
#include "core/GameObject.h"

#include <string>

namespace ld {

class LevelStatusController;

class IdleHint : public Behaviour {
    LD_COMPONENT(IdleHint)
public:
    Ref<LevelStatusController> level;
    Ref<GameObject> diver;     // the diver; found by the tag "Player" when not set
    Ref<GameObject> pointer;   // the pointing hand; hidden between hints
    float pointSeconds = 3.0f; // how long the hand points
    float firstDelay = 8.0f;   // seconds without a press before the first hint
    float repeatDelay = 20.0f; // seconds between hints after that
    float waveSeconds = 1.6f;  // how long the arm waves

    void start() override;
    void update() override;
    void lateUpdate() override;

    // The line prefix the next hint speaks; empty when there is nothing left to suggest.
    std::string hintLine() const;
    // The fish the hand points at during a hint, or null.
    GameObject* pointedFish() const { return target_.get(); }
    // Seconds counted towards the next hint, and when it is due.
    float idleSeconds() const { return idle_; }
    int hintsGiven() const { return hints_; }

private:
    void giveHint();
    bool canSteer() const;
    GameObject* nearestNewFish() const;
    void point(float dt);

    float idle_ = 0;
    float dueAt_ = 0;
    float waveLeft_ = 0;
    float wavePhase_ = 0;
    float pointLeft_ = 0;
    Ref<GameObject> target_;
    int hints_ = 0;
};

} // namespace ld
