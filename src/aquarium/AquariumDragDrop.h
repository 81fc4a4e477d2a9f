// AquariumDragDrop: a placed item in the aquarium, a copy of a shelf entry made by the
// shelf (AquariumScrollController::spawnNewDragDropItem).
//
// A press on the item picks it up and it follows the finger until the finger lets go;
// only one item moves at a time (the shelf's gameItem), and where items overlap the one
// drawn on top is picked up and stays on top. A press that lands on a button or on the
// shelf lying over the item is theirs, not the item's.
//
// Its position is stored as a position text under "aquarium_" + its object name (item
// name + "_item") when it is destroyed, which happens when the aquarium is left, and when
// the app is sent away (it may be killed in the background). Nothing is stored for an
// item taken back to the shelf or thrown away (isTrash), nor for a copy still being
// pulled out of the shelf.
#pragma once

#include "core/Behaviour.h"
#include "core/GameObject.h"

namespace ld {

class AquariumScrollController;

class AquariumDragDrop : public Behaviour {
    LD_COMPONENT(AquariumDragDrop)
public:
    bool isMoving = false;  // following the finger
    bool isTrash = false;   // going away without its position being stored
    Ref<GameObject> parent; // the shelf entry this is a copy of
    Ref<AquariumScrollController> controller;

    void update() override;
    void onDisable() override;
    void onDestroy() override;
    void onNotification(const Notification& n) override;

    // Stores the position text (unless isTrash or still a "_drag" copy) and logs it.
    void save();

private:
    bool pressLandsOnMe() const;
    void letGo();
};

} // namespace ld
