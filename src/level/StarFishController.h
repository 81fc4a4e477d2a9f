// StarFishController: a starfish that now and then crawls a little.
//
// Within a second of the level's start, and then after every rest of 3 to 5 seconds
// (drawn anew each time; the rest is a random part of that), its animation controller
// gets the trigger "swim" for a two-second burst of movement, then "stop".
#pragma once

#include "core/Behaviour.h"

namespace ld {

class StarFishController : public Behaviour {
    LD_COMPONENT(StarFishController)
public:
    bool startFlag = false; // a burst is under way
    float startTime = 0;    // time since start at which the burst began

    static constexpr float kBurstSeconds = 2.0f;

    void start() override;
    void update() override;

private:
    // Waits a random time of up to waitTime seconds, then starts a burst.
    Sequence startDelay(float waitTime);
};

} // namespace ld
