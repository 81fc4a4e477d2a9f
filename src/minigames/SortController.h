// SortController: the sorting game, played as an overlay inside a level scene. A board
// is two rows of five pictures: target slots above, draggable items below, the same five
// pictures in another order. Each item dragged onto the slot with its picture settles
// there and vanishes; once all five are placed the next board is dealt. The game has no
// end and no score on screen; it runs until the child closes it.
//
// Scene layout relied on: child 0 of this object is the row of five slots and child 1
// the row of five items (each an image with a SortDragItem and a trigger area); slots
// carry trigger areas too. Items have distinct names that do not begin with "Sort"; the
// deal names each slot "Sort" + the name of the item that belongs on it.
//
// The unlock key is "GamePlay2_Mini", whatever scene carries the game.
#pragma once

#include "core/Behaviour.h"
#include "core/GameObject.h"
#include "core/Resources.h"

#include <memory>
#include <vector>

namespace ld {

class FishController;
class LevelStatusController;
class PlayerMove;

class SortController : public Behaviour {
    LD_COMPONENT(SortController)
public:
    static constexpr int kRowSize = 5;

    Ref<GameObject> dragObject; // the item being dragged; at most one at a time
    Ref<GameObject> backButton; // hidden while the game is shown
    Ref<PlayerMove> player;     // disabled while the game is shown
    // Its fish (the spawners and placed fish it scatters) are hidden while the game is
    // shown, so that no fish is touched through the board.
    Ref<FishController> fishController;
    Ref<LevelStatusController> levelController;
    std::vector<std::shared_ptr<Sprite>> imgList; // at least five
    int score = 0;                                // items placed on this board, 0 to 5

    // Opens the game and deals a board, if the mini-game is unlocked; a locked game pops
    // the counters that are short and stays closed.
    void startGame();
    // Hides the game and gives the level back to the diver and the fish.
    void closeGame();
    // Deals a board: five different pictures, the rows paired in independent random orders.
    void createGame();
    // One more item placed; the fifth deals the next board.
    void setScore();
    bool isShown() const { return gameObject().activeSelf(); }
};

} // namespace ld
