// FishGroupItem: one school of small fish on its way across the level.
//
// The school swims in a straight line to `finalPos` (first the far edge, `endPos`) and
// is removed when it gets there. A tap on the school's own trigger area startles it: it
// turns round and swims back towards the side it is not heading for, 2 to 5 world units
// higher than that side's end; the startle mark (child 1) shows, and on the first tap
// each fish (under child 0) wiggles faster and the school speeds up by a tenth per
// fish. Later taps turn and lift it again without hurrying it further. Taps while a panel
// has the game paused are the panel's. A school faces right at a positive x scale.
#pragma once

#include "core/Behaviour.h"
#include "core/Math.h"

namespace ld {

class FishGroupItem : public Behaviour {
    LD_COMPONENT(FishGroupItem)
public:
    Vec3 startPos{};           // world position where the school came in
    Vec3 endPos{};             // world position on the opposite edge
    bool startFlag = false;    // swimming
    float speedConst = 0;      // world units per second
    float normalAnimSpeed = 1; // the fishes' resting value of the animation parameter "speed"
    bool readyToGo = false;    // finalPos has been taken
    Vec3 finalPos{};           // where the school is heading now

    // Set on the fishes' "speed" once the school is startled.
    static constexpr float kStartledAnimSpeed = 1.5f;

    void update() override;

private:
    void swim();
    void flee();
};

} // namespace ld
