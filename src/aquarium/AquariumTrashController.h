// AquariumTrashController: the bin in the aquarium. A placed item held over it swells the
// bin (0.3 to 0.5); letting go there throws the item away: its shelf entry is free again,
// its stored position is forgotten (its bought mark stays), and slot 0 clicks.
//
// Only an item that the finger is moving opens the bin: a copy still being pulled out of
// the shelf (named "_drag") does not, and neither does an item that merely lies over the
// bin (one placed on a wider screen, where the bin stood elsewhere), so a tap somewhere
// else never throws it away. While one item is over the bin, a second one is ignored.
// The bin is a scene object with a box-shaped trigger area, resting at scale 0.3.
#pragma once

#include "core/Behaviour.h"
#include "core/GameObject.h"

namespace ld {

class AquariumTrashController : public Behaviour {
    LD_COMPONENT(AquariumTrashController)
public:
    static constexpr float kRestScale = 0.3f;
    static constexpr float kOpenScale = 0.5f;
    static constexpr float kOpenTime = 1.0f;   // seconds
    static constexpr float kCloseTime = 0.25f; // seconds

    bool status = false;    // an item is over the bin
    bool clickFlag = false; // the pointer has been held since the last release was handled
    Ref<GameObject> insideObject;

    void update() override;
    void onTriggerEnter(TriggerArea& other) override;
    void onTriggerStay(TriggerArea& other) override;
    void onTriggerLeave(TriggerArea& other) override;

private:
    void throwAway(GameObject& item);
    void close();
};

} // namespace ld
