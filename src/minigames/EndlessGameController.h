// EndlessGameController: the endless swimming game of a level, played as an overlay
// inside the level scene. Each game is a fresh copy of the game-area template, made
// under this object as "GameArea" at this object's x and z and the camera's y, and
// destroyed when the game ends; so every game starts with the score at 0 and the sea
// bottom and obstacles as the template lays them out.
//
// Scene layout relied on: this object has no children but the running game area.
// `gamePanel` is shown exactly while a game runs: its active flag says that one does.
#pragma once

#include "core/Behaviour.h"
#include "core/GameObject.h"
#include "core/UIText.h"

namespace ld {

class FishController;
class LevelStatusController;
class PlayerMove;

class EndlessGameController : public Behaviour {
    LD_COMPONENT(EndlessGameController)
public:
    Ref<GameObject> gamePrefab;                 // the game-area template
    Ref<PlayerMove> player;                     // disabled while a game runs
    Ref<LevelStatusController> levelController; // the level's counters
    Ref<GameObject> backButton;                 // hidden while a game runs
    Ref<GameObject> gamePanel;                  // the game's own UI, shown while a game runs
    Ref<Text> scoreText;                        // the score on screen
    Ref<FishController> fishController;         // its fish are away while a game runs

    // Starts a game if the level's mini-game is unlocked and none is running; a locked
    // game pops the counters that are short.
    void startGame();
    // Ends the game (its area goes at the end of the frame) and gives the level back.
    void closeGame();
    bool isRunning() const;
};

} // namespace ld
