// FishSpawner: keeps one fish swimming while the diver is in the spawner's depth band.
// The fish is made at the spawner and swims to the mirrored point across x = 0 and back;
// when the diver leaves the band the fish is removed the next time it reaches an end.
// A route's far end always lies in the level, the whole fish above the sea floor and
// under the surface.
#pragma once

#include "core/Behaviour.h"
#include "core/GameObject.h"

namespace ld {

class SmoothCamera2D;
class LevelStatusController;

class FishSpawner : public Behaviour {
    LD_COMPONENT(FishSpawner)
public:
    Ref<GameObject> fishPrefab;
    Ref<GameObject> player;
    Ref<SmoothCamera2D> cameraScript;
    Ref<LevelStatusController> levelController;
    Ref<GameObject> infoBG;
    bool movementFlag = false;
    float speedConst = 2; // world units per second, handed to each fish

    void update() override;
};

} // namespace ld
