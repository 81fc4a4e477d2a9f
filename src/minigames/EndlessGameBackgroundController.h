// EndlessGameBackgroundController: the scrolling part of an endless game area. It
// carries the sea bottom and the obstacles to the left at 5 world units per second of
// real play (never while the game is paused or over), and extends the bottom each time
// the swimmer enters one of its parts.
//
// Layout relied on: this object is a direct child of the game area's root. The bottom
// is a chain of parts, children of one parent, oldest first, each named with "BG" and
// carrying a trigger area, each kPartWidth wide so that a copy that far to the right
// continues it without a seam. `obstaclesContent` is the parent of every obstacle; its
// child 0 is the model for new ones.
//
// Extending, when the swimmer enters part P: a copy of P goes kPartWidth to its right as
// the newest part, the oldest part goes, and three obstacles are placed about the new
// part's x (at -9, 0 and +9 units), each raised or lowered by a whole number of units
// between -3 and 3. A part's trigger area should start far enough into the part that the
// part before it has left the view by then.
#pragma once

#include "core/Behaviour.h"
#include "core/GameObject.h"

namespace ld {

class EndlessGameBackgroundController : public Behaviour {
    LD_COMPONENT(EndlessGameBackgroundController)
public:
    static constexpr float kPartWidth = 54.64f; // world units
    static constexpr float kScrollSpeed = 5.0f; // world units per second, to the left

    bool startFlag = false;     // scrolling runs while set; set before the first frame
    float speed = kScrollSpeed; // not read: the scroll rate is fixed
    Ref<GameObject> obstaclesContent;

    void start() override;
    void update() override;
    // The swimmer has entered `currentPart`: one more part and three more obstacles.
    void generateBG(GameObject& currentPart);
};

} // namespace ld
