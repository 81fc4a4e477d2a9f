// DiverGoodbye: when the grown-ups' play time runs out (playTimeOver) the diver stops
// following the finger, turns upright and waves one arm until the level is
// left. Sits on the diver, beside PlayerMove and its paddling Animator; the art swims
// lying down, so the diver first turns upright.
#pragma once

#include "core/Behaviour.h"

namespace ld {

class DiverGoodbye : public Behaviour {
    LD_COMPONENT(DiverGoodbye)
public:
    int armChild = 3;          // the arm that waves
    float waveDegrees = 35.0f; // how far it swings either way
    float wavesPerSecond = 1.6f;
    float uprightDegrees = 70.0f; // the turn from the swimming pose

    bool waving() const { return waving_; }

    void onNotification(const Notification& n) override;
    void update() override;

private:
    bool waving_ = false;
    float phase_ = 0;
};

} // namespace ld
