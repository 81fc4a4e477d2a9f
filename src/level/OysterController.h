// OysterController: an oyster that opens, lets out a burst of bubbles and closes, over
// and over for as long as the level runs.
//
// One round: a random pause of up to a second; "swim" on the object's animation
// controller (it opens); a second later the bubbles of child 2's particle system, shown
// already two seconds under way; a second later "stop" (it closes); five seconds later
// the next round.
#pragma once

#include "core/Behaviour.h"

namespace ld {

class OysterController : public Behaviour {
    LD_COMPONENT(OysterController)
public:
    void start() override;

private:
    Sequence setBubbles();
};

} // namespace ld
