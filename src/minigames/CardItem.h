// CardItem: one memory card. It turns (a half turn about the vertical axis in 0.5 s,
// showing the face or the back from the middle of the turn on), keeps the card's state,
// and, when a turn ends, evaluates the pair: two equal pictures stay face up, two
// different ones stay up for 0.5 s and turn back. The card that completes a board deals
// the next board, or after the last board opens the try-again panel.
//
//   idle --click--> processing --turned up--> open --match--> final (until the next deal)
//                                               \--mismatch--> processing --turned down--> close --> idle
//
// Scene layout relied on: the card's parent carries the board's CardController; child 0
// is the back and child 1 the face, an image whose sprite the deal sets. The face is
// turned half round itself so that it reads the right way while the card shows it.
#pragma once

#include "core/Behaviour.h"
#include "core/GameObject.h"

#include <cstdint>

namespace ld {

class CardController;
class CardGameFlowController;
class ModalPanels;

class CardItem : public Behaviour {
    LD_COMPONENT(CardItem)
public:
    enum class CardStatus : std::int32_t {
        idle = 0,       // face down, can be clicked
        processing = 1, // turning, up or down
        open = 2,       // face up, turn finished, not yet matched
        close = 3,      // has just finished turning face down
        final = 4,      // part of a found pair; stays face up
    };

    int cardID = 0; // pair number; both cards of a pair share it
    CardStatus cardStatus = CardStatus::idle;
    bool clearFrontFlag = false;                // at the middle of this turn, show the face
    bool clearBackFlag = false;                 // at the middle of this turn, show the back
    Ref<CardController> controller;             // the board: taken from the parent when the card wakes
    Ref<CardGameFlowController> flowController; // copied from the board at each deal
    Ref<ModalPanels> panelController;           // the level's panels

    void awake() override;
    // Drives the card into idle, open (turn up), close (turn down) or final; processing
    // does nothing. idle and final also end the board's turn.
    void operateProcess(CardStatus status);
    // A turn of the card has ended in `status` (open or close): records it and evaluates.
    void cardItemStatus(CardStatus status);

private:
    void turn(float yDegrees, CardStatus reached);
    Sequence cardFace();
    Sequence waitForOps(CardStatus status);
    void offerPlayAgain();
};

} // namespace ld
