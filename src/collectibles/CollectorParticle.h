// CollectorParticle: the small particle that flies from a pickup into the status bar.
// A coin's particle (type false) flies to the coin counter and counts the coin when it
// arrives, 1 s after the touch; another pickup's (type true) flies to the first counter
// and counts nothing. It goes 0.5 s after arriving.
//
// Scene layout relied on: "GameStatus" whose child 2 (coins) and child 0 each have a
// first child with a first child, the target; "GoldController".
#pragma once

#include "core/Behaviour.h"
#include "core/GameObject.h"

namespace ld {

class GoldController;

class CollectorParticle : public Behaviour {
    LD_COMPONENT(CollectorParticle)
public:
    bool type = false;
    Ref<GameObject> target;
    Ref<GoldController> controller;

    // Shows the particle (made inactive); its flight begins before its first frame.
    void createItem();
    void start() override;
    Sequence removeItem();
};

} // namespace ld
