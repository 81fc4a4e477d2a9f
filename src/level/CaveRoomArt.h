// CaveRoomArt: on a cave's room picture, one of the largest a level has. It is not loaded
// with the level (unless the first view shows it) and is held only while the diver is
// near the cave: it is asked for, to be made a few rows a frame, once the diver is within
// 0.6 of a band's height of the cave band's middle and more than kNearAcross units from
// the level's middle towards the cave (the room takes a third of a second to make; from
// there the mouth is seconds of swimming away), and given back once the diver has been
// more than 0.8 of a band's height away, or back within kFarAcross of the middle, for
// `giveBackAfter` seconds (a device keeps it while it still draws it, on screens wide
// enough to show the room from the level).
#pragma once

#include "core/Behaviour.h"
#include "core/GameObject.h"

namespace ld {

class CaveRoomArt : public Behaviour {
    LD_COMPONENT(CaveRoomArt)
public:
    Ref<GameObject> player;
    float bandHeight = 15.36f;                              // world units
    float giveBackAfter = 2;                                // seconds
    static constexpr float kNearAcross = 4, kFarAcross = 1; // world units

    void update() override;
    bool wanted() const { return wanted_; }

private:
    bool wanted_ = false;
    float away_ = 0; // seconds the diver has been far
};

} // namespace ld
