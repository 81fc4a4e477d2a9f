// FishController: scatters the level's spawners over its spawn positions when the level
// loads, so each visit arranges the fish differently. The children of its own object are
// the spawn positions; every spawner gets a different one, drawn uniformly.
#pragma once

#include "core/Behaviour.h"
#include "core/GameObject.h"

namespace ld {

class FishController : public Behaviour {
    LD_COMPONENT(FishController)
public:
    Ref<GameObject> fishSpawnerContent;
    void awake() override;
};

} // namespace ld
