// EndlessGamePlayerMove: the swimmer of an endless game. Every tap gives it an upward
// speed and gravity pulls it down between taps; it never moves sideways, the sea bottom
// moves past it instead. What it touches decides the game:
//   "Up" or "Down" (the upper or lower part of an obstacle, or the surface and the sea
//   floor): game over. Scrolling stops, the swimmer freezes, the try-again panel opens
//   with leave and play again;
//   a part of the sea bottom (a name containing "BG"): the bottom is extended;
//   "Obstacle" (the gap of an obstacle): one point.
//
// Layout relied on: the swimmer has a RigidBody and a trigger area; `controller` lies
// two levels below the EndlessGameController (its object, the game area, the
// controller); the level's panels are on child 3 of "Canvas".
#pragma once

#include "core/Behaviour.h"
#include "core/GameObject.h"
#include "core/UIText.h"

namespace ld {

class EndlessGameBackgroundController;
class EndlessGameController;
class ModalPanels;
class TriggerArea;

class EndlessGamePlayerMove : public Behaviour {
    LD_COMPONENT(EndlessGamePlayerMove)
public:
    float speed = 4.0f; // world units per second upwards after a tap; 0 once the game is over
    Ref<EndlessGameBackgroundController> controller;
    Ref<Text> scoreText;              // the game's score label, taken when the swimmer wakes
    int score = 0;                    // gaps passed in this game
    Ref<ModalPanels> panelController; // taken when the swimmer wakes

    void awake() override;
    void update() override;
    void onTriggerEnter(TriggerArea& other) override;
    bool isOver() const { return over_; }

private:
    EndlessGameController* game() const;
    void gameOver();
    bool over_ = false;
};

} // namespace ld
