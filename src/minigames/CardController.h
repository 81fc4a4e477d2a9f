// CardController: one board of the memory card game. It deals the board and keeps the
// bookkeeping of the current turn: how many cards were clicked (at most two), the pair
// number of the first, and whether that first card has finished turning face up.
//
// Scene layout relied on: every child of this object is a card (a button with a
// CardItem, its child 0 the back and child 1 the face), exactly `gameType` of them; each
// card's click calls cardClick with the card's own button.
//
// The deal: pairs are numbered downward from gameType/2 - 1 to 0; each takes a picture
// of its own out of `imageList` and gives it to two cards drawn at random from those not
// yet dealt. A dealt card moves to the end of the board, so the children before it are
// always the ones still to deal, and the order that results is the shuffled layout.
#pragma once

#include "core/Behaviour.h"
#include "core/GameObject.h"
#include "core/Resources.h"

#include <memory>
#include <vector>

namespace ld {

class Button;
class CardGameFlowController;

class CardController : public Behaviour {
    LD_COMPONENT(CardController)
public:
    int gameType = 0;                // cards on the board; even
    int totalGameScore = 0;          // pairs still to find; set by the deal
    int openedCardCount = 0;         // cards clicked in this turn, 0 to 2
    int cardID = -1;                 // pair number of the turn's first card; -1 when none
    bool processingPairFlag = false; // the turn's first card has finished turning up
    Ref<CardGameFlowController> flowController;
    // The pictures the board draws from; at least gameType / 2 of them.
    std::vector<std::shared_ptr<Sprite>> imageList;

    // Turns the clicked card face up if it is face down and the turn has room for it.
    void cardClick(Button& card);
    // Deals the board: new pairs, new pictures, every card face down at a new place.
    void createGame();
    // Ends the turn: the next click starts a new one.
    void resetTurn();
};

} // namespace ld
