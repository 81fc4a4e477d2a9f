// FrontWhileTalking: sits beside a FishItem and brings the fish in front of the diver for
// as long as it tells about itself, so that the diver, who swims to the tapped fish and
// stops on it, never hides the fish that is talking. Afterwards the fish goes back to its
// own drawing order. Moves every sprite of the fish (body, tail, marker) alike.
#pragma once

#include "core/Behaviour.h"

namespace ld {

class FrontWhileTalking : public Behaviour {
    LD_COMPONENT(FrontWhileTalking)
public:
    // Added to the drawing order of the fish's sprites while it talks: enough to pass the
    // diver's parts, short of the sprites drawn over the UI.
    int raise = 40;

    void lateUpdate() override;
    void onDisable() override;

private:
    void setRaised(bool on);
    bool raised_ = false;
};

} // namespace ld
