// CardGameFlowController: the memory card game of a level, played as an overlay inside
// the level scene. It opens the game once the level's mini-game is unlocked, closes it
// again, and keeps the order of the boards.
//
// Scene layout relied on: this object carries the overlay and is shown only while the
// game is; its children 0 to 3 are the four boards in play order, each with its
// CardController. The boards are dealt one after the other: winning boards 0 to 2 deals
// the next at once, winning board 3 offers play again and leave ("miniGameTry").
// `gameStatus` only grows during a visit, so reopening the game deals the board the
// child had reached, and after the last one that board again.
#pragma once

#include "core/Behaviour.h"
#include "core/GameObject.h"

namespace ld {

class FishController;
class LevelStatusController;
class PlayerMove;

class CardGameFlowController : public Behaviour {
    LD_COMPONENT(CardGameFlowController)
public:
    Ref<LevelStatusController> levelController; // the level's counters
    Ref<PlayerMove> player;                     // disabled while the game is shown
    Ref<GameObject> backButton;                 // hidden while the game is shown
    Ref<FishController> fishController;         // its fish are away while the game is shown
    int gameStatus = 0;                         // the current board: child index of this object

    // Opens the game on board `gameStatus`, if the level's mini-game is unlocked; a locked
    // game pops the counters that are short and stays closed.
    void startGame();
    // Hides the game and gives the level back to the diver.
    void closeGame();
    // The game is showing.
    bool isShown() const { return gameObject().activeSelf(); }
};

} // namespace ld
