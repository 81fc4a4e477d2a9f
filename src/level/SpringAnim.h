// SpringAnim: a slow vertical bob between two heights around where the object rests.
// It turns once within 0.1 of a turning height, so it never quite reaches them.
#pragma once

#include "core/Behaviour.h"

namespace ld {

class SpringAnim : public Behaviour {
    LD_COMPONENT(SpringAnim)
public:
    float yMax = 0.2f;    // upper turning height above the base, world units
    float yMin = -0.2f;   // lower turning height, world units
    float yMaxDist = 0;   // absolute upper turning height
    float yMinDist = 0;   // absolute lower turning height
    float speed = 0.5f;   // world units per second
    bool isUp = false;    // heading for yMinDist (true) or yMaxDist (false)
    bool isPlayer = false; // take the heights again each time it is enabled (the diver)

    void start() override;
    void onEnable() override;
    void update() override;

private:
    void takeHeights();
};

} // namespace ld
