// BubbleRise: the bubble left where the child tapped. It pops up, drifts upwards while it
// fades, and removes itself.
#pragma once

#include "core/Behaviour.h"

namespace ld {

class BubbleRise : public Behaviour {
    LD_COMPONENT(BubbleRise)
public:
    float rise = 1.2f;     // world units
    float lifetime = 1.4f; // seconds
    void start() override;
};

} // namespace ld
