// RemoveAfter: a short-lived effect (a coin's sparkle) that removes its object once its
// time is up, counted in scaled time from its first frame.
#pragma once

#include "core/Behaviour.h"

namespace ld {

class RemoveAfter : public Behaviour {
    LD_COMPONENT(RemoveAfter)
public:
    float seconds = 1.0f;

    void start() override;

private:
    Sequence removeLater();
};

} // namespace ld
