// SpriteMeshCollection: dresses the diver as the girl when the girl was chosen. The diver
// as placed in the scenes is the boy; his six body parts (children 1 to 6 of `player`,
// each with a SpriteMeshSkin) get the girl's meshes before the first frame when
// "GameCharacter" is 1. Any other value leaves the boy as he is.
#pragma once

#include "core/Behaviour.h"
#include "core/GameObject.h"
#include "core/Sprite.h"

#include <memory>

namespace ld {

class SpriteMeshCollection : public Behaviour {
    LD_COMPONENT(SpriteMeshCollection)
public:
    Ref<GameObject> player;                // the diver
    std::shared_ptr<SpriteMesh> govde;     // body, for child 1
    std::shared_ptr<SpriteMesh> kafa;      // head, for child 2
    std::shared_ptr<SpriteMesh> sag_kol;   // right arm, for child 3
    std::shared_ptr<SpriteMesh> sol_kol;   // left arm, for child 4
    std::shared_ptr<SpriteMesh> sag_bacak; // right leg, for child 5
    std::shared_ptr<SpriteMesh> sol_bacak; // left leg, for child 6

    void start() override;
};

} // namespace ld
