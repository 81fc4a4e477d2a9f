// SetUIForScreen: puts a corner element (a button, a counter, the coin panel) inside its
// corner of the visible area, at a margin from both edges, whatever the screen's shape.
// It takes the element's size from its image. "AquaCanvas" moves its first child instead
// of itself (a canvas is kept over the camera, so moving the canvas would move nothing on
// screen); "CoinPanel" hands its second child to its own parent the first time it is
// placed, and takes that child along whenever it is placed again.
// The corner is measured from the centre of the view, where the main camera is; the
// element is placed when it is created and again whenever the screen changes its size.
#pragma once

#include "core/Behaviour.h"
#include "core/GameObject.h"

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
    // A resized screen (a window, full screen, a turned phone) places the element again.
    void onNotification(const Notification& n) override;

private:
    void takeScreenSize();

    float screen_width = 0;
    float screen_height = 0;
    bool handedOver_ = false;   // "CoinPanel" has given its second child away
    Ref<GameObject> handed_;    // that child, which keeps its place beside the panel
};

} // namespace ld
