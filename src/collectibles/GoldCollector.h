// GoldCollector: a coin. When the diver's coin collector ("PlayerCoinCollector")
// touches it, it bursts into a sparkle (with its sound while sound is on), sends a
// small particle flying into the coin counter, and goes.
#pragma once

#include "core/Behaviour.h"
#include "core/GameObject.h"

namespace ld {

class GoldCollector : public Behaviour {
    LD_COMPONENT(GoldCollector)
public:
    Ref<GameObject> coinSpark;     // template: the burst, with an audio source; removes itself
    Ref<GameObject> coinSparkMove; // template: the flying particle (a CollectorParticle), inactive

    void onTriggerStay(class TriggerArea& other) override;

private:
    bool taken_ = false; // one coin, one count, even if two steps report it
};

} // namespace ld
