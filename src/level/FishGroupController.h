// FishGroupController: sends schools of small fish across the level now and then.
//
// Every `waitTime` seconds (the first time on its first frame) it makes a school from
// `fishGroupPrefab` at the diver's height, on the left or the right edge of the level
// (the camera's `leftPoint` and `rightPoint` markers), heading for the other edge. An
// edge on the diver's far side is taken three times as far out, so a school never
// starts or ends in front of a diver who has swum past the marker (into a cave).
// A school that would come within `fishGroupDiff` (vertically) of one already under way
// is dropped, and the next attempt waits its turn. Schools are named "Group" + the
// smallest free number and hang under this object, which holds nothing else; each fish
// of a school starts its swimming animation up to a second late, so a school never
// wiggles in step. Nothing here counts towards progress.
#pragma once

#include "core/Animation.h"
#include "core/Behaviour.h"
#include "core/GameObject.h"

namespace ld {

class SmoothCamera2D;

class FishGroupController : public Behaviour {
    LD_COMPONENT(FishGroupController)
public:
    Ref<GameObject> fishGroupPrefab;  // a school: FishGroupItem and a trigger area on the root,
                                      // the fish under child 0, the startle mark as child 1
    Ref<SmoothCamera2D> cameraScript; // its leftPoint and rightPoint are the level's edges
    Ref<GameObject> player;           // the diver
    float remainTime = 0;             // seconds to the next attempt, this frame's reckoning
    float startTime = 0;              // time since start at which the next attempt is due
    float waitTime = 8;               // seconds between two attempts
    float fishGroupSpeed = 2;         // a new school's speed, world units per second
    float fishGroupDiff = 3;          // least vertical distance to every school under way, world units
    bool stopOperation = false;       // raised and lowered within an attempt that is dropped

    void start() override;
    void update() override;

private:
    void spawn();
    // Starts one fish's "swim" trigger after a random delay of up to a second.
    Sequence animDelay(Ref<Animator> animator);
};

} // namespace ld
