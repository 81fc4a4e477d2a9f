// Splash: the first scene plays its animation and after 2.3 s loads build index 1.
#pragma once

#include "core/Behaviour.h"

namespace ld {

class Splash : public Behaviour {
    LD_COMPONENT(Splash)
public:
    void start() override;

private:
    Sequence loadNext();
};

} // namespace ld
