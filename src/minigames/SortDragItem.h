// SortDragItem: one draggable picture of the sort game. A press on it picks it up (one
// item at a time), it follows the finger while held, and on release it either settles
// onto its own slot (a 0.1 s slide, a 0.25 s shrink to nothing, counted a moment later)
// or glides back to where it started (0.5 s). Only the slot named after it counts as
// its own; slots of other pictures are ignored, and an item on its way back does not
// latch onto its slot as it passes.
//
// The start is kept relative to the item's row, not as a world position: the rows lie
// on a canvas that goes wherever the level's camera goes, and the game may be opened
// again after the diver has swum elsewhere.
//
// A press that the system takes away (a call, a gesture) sends a held item back, as a
// release beside its slot would.
#pragma once

#include "core/Behaviour.h"
#include "core/GameObject.h"
#include "core/Math.h"

#include <cstdint>
#include <string>

namespace ld {

class SortController;
class TriggerArea;

class SortDragItem : public Behaviour {
    LD_COMPONENT(SortDragItem)
public:
    enum class ItemStatus : std::int32_t {
        idle = 0,       // at rest, can be picked up
        processing = 1, // held, or settling or returning after the drop
    };

    std::string itemID;      // "Sort" + this object's name: the name of its own slot
    bool insideFlag = false; // over its own slot
    bool returnFlag = false; // gliding back to its start
    Vec3 startPosition{};    // local to the row; taken when the item wakes
    Vec3 endPosition{};      // world position of its slot, taken when it comes over it
    ItemStatus status = ItemStatus::idle;
    Ref<SortController> controller;

    void awake() override;
    void update() override;
    void onTriggerStay(TriggerArea& other) override;
    void onTriggerLeave(TriggerArea& other) override;
    // Back at the start, invisible and at rest (the game is being closed).
    void resetToStart();

private:
    Sequence moveEndPoint();
    Sequence moveStartPoint();
    void drop();
};

} // namespace ld
