// BaloonFishController: the balloon fish that blows itself up when tapped.
//
// It sits on the placed fish "fish30" with that fish's own animation controller. A tap
// on a placed fish named "fish30" while the fish is ready sets the trigger "swim" (it
// puffs up); five seconds later "swimR" lets the air out, and the next tap is taken 1.5 s
// after that. Taps in between, and taps while a panel has the game paused, change nothing
// here; the fish still talks about itself (FishItem), which is a matter of its own.
#pragma once

#include "core/Animation.h"
#include "core/Behaviour.h"
#include "core/GameObject.h"

namespace ld {

class BaloonFishController : public Behaviour {
    LD_COMPONENT(BaloonFishController)
public:
    bool ready = true;        // a tap is accepted
    float animStart = -1;     // time since start at which "swimR" is due
    bool waitFlag = false;    // "swimR" is still due
    Ref<Animator> objectAnim; // the fish's own, taken before the first frame

    static constexpr float kPuffedSeconds = 5.0f; // from "swim" to "swimR"
    static constexpr float kSettleSeconds = 1.5f; // from "swimR" to the next accepted tap

    void start() override;
    void update() override;

private:
    bool tapHitsBalloonFish() const;
    Sequence startWithDelay();
};

} // namespace ld
