// SetUIForScreen: puts a corner element (a button, a counter, the coin panel) inside its
// corner of the visible area, at a margin from both edges, whatever the screen's shape.
// It takes the element's size from its image. "AquaCanvas" moves its first child instead
// of itself; "CoinPanel" hands its second child to its own parent once placed.
// The left and bottom edges are taken as -X and -Y, so the placement is exact while the
// main camera sits on the world origin (as it does when a scene is created).
#pragma once

#include "core/Behaviour.h"

namespace ld {

class SetUIForScreen : public Behaviour {
    LD_COMPONENT(SetUIForScreen)
public:
    enum class Position { upLeft = 0, downLeft = 1, upRight = 2, downRight = 3 };

    Position setPosition = Position::upLeft;
    float distanceX = 0.3f; // world units from the left or right edge
    float distanceY = 0.3f; // world units from the top or bottom edge

    void awake() override;
    void setImage(Position position);

private:
    float screen_width = 0;
    float screen_height = 0;
};

} // namespace ld
