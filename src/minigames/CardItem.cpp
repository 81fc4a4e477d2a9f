/*
 * Runs a card's turn and the pair check that follows it. operateProcess sets the state and starts
 * a rotation, with cardFace swapping the pictures halfway; the tween's end reaches waitForOps
 * through cardItemStatus. The cards of a turn share the CardController's cardID, openedCardCount
 * and processingPairFlag, so the second card to finish decides for both. A match that empties the
 * score moves the flow controller to the next board or offers another round.
 */
#include "minigames/CardItem.h"

#include "audio/SoundManager.h"
#include "core/Engine.h"
#include "core/ModalPanels.h"
#include "core/Tween.h"
#include "core/UIButton.h"
#include "minigames/CardController.h"
#include "minigames/CardGameFlowController.h"

namespace ld {

namespace {
constexpr float kTurnTime = 0.5f; // a whole turn, seconds
constexpr float kShowTime = 0.5f; // how long a mismatched pair stays up, and the pause after a won board
} // namespace

void CardItem::awake() {
    // Taken as soon as the card wakes (when its board is first shown): a click may come
    // in the very frame the board appears, before the card's first frame.
    if (GameObject* board = gameObject().parent())
        controller = Ref<CardController>(board->getComponent<CardController>());
}

void CardItem::turn(float yDegrees, CardStatus reached) {
    Ref<CardItem> self(this);
    TweenOptions o;
    o.time = kTurnTime;
    // Constant speed puts the card edge-on, at 90 degrees, after 0.25 s, just when cardFace swaps
    // back and face.
    o.easing = Ease::linear;
    o.space = TweenSpace::world;
    o.onComplete = [self, reached] {
        // The reference is tested because the tween may end after the card is gone.
        if (self) self->cardItemStatus(reached);
    };
    Tween::rotateTo(&gameObject(), {0, yDegrees, 0}, o);
    startSequence(cardFace());
}

void CardItem::operateProcess(CardStatus status) {
    CardController* board = controller.get();
    switch (status) {
    case CardStatus::idle:
    case CardStatus::final:
        cardStatus = status;
        // Frees the board for new clicks. Until then openedCardCount stays at 2, so a mismatched
        // pair blocks other cards while it is shown and turned back.
        if (board) board->resetTurn();
        break;
    case CardStatus::open:
        clearFrontFlag = true;
        // The first card clicked leaves its pair number for the comparison in waitForOps; the
        // second finds it set and leaves it alone.
        if (board && board->cardID == -1) board->cardID = cardID;
        cardStatus = CardStatus::processing;
        turn(180, CardStatus::open);
        break;
    case CardStatus::close:
        clearBackFlag = true;
        cardStatus = CardStatus::processing;
        turn(0, CardStatus::close);
        break;
    case CardStatus::processing: break;
    }
}

void CardItem::cardItemStatus(CardStatus status) {
    cardStatus = status;
    startSequence(waitForOps(status));
}

Sequence CardItem::cardFace() {
    co_await wait(kTurnTime / 2);
    GameObject& self = gameObject();
    GameObject* back = self.child(0);
    GameObject* face = self.child(1);
    if (clearFrontFlag) {
        clearFrontFlag = false;
        if (back) back->setActive(false);
        if (face) face->setActive(true);
    } else if (clearBackFlag) {
        clearBackFlag = false;
        if (back) back->setActive(true);
        if (face) face->setActive(false);
    }
}

Sequence CardItem::waitForOps(CardStatus status) {
    // close lasts no longer than this call: the card goes straight on to idle and can be clicked
    // again.
    if (status == CardStatus::close) {
        operateProcess(CardStatus::idle);
        co_return;
    }
    CardController* board = controller.get();
    if (status != CardStatus::open || !board) co_return;
    // The first card to finish only leaves this mark; the evaluation below belongs to the second.
    if (!board->processingPairFlag) {
        board->processingPairFlag = true; // the first card of the turn
        co_return;
    }
    if (board->openedCardCount != 2) co_return;
    GameObject& boardObject = board->gameObject();
    const int mine = gameObject().siblingIndex();

    // With pair 2 opened first and this card in pair 0, the board holds 2 and the cards differ.
    if (board->cardID != cardID) {
        // The other card of the turn: face up, not yet matched, another picture.
        Ref<CardItem> other;
        for (auto& child : boardObject.children()) {
            auto* c = child->getComponent<CardItem>();
            // Requiring open skips the pairs already found, which are final and also face up.
            if (c && c->cardStatus == CardStatus::open && c->cardID != cardID) {
                other = Ref<CardItem>(c);
                break;
            }
        }
        if (!other) co_return;
        co_await wait(kShowTime);
        // Looked up again through the reference, because the other card may have gone during the
        // wait.
        if (CardItem* o = other.get()) o->operateProcess(CardStatus::close);
        operateProcess(CardStatus::close);
        playEffect(3);
        co_return;
    }

    for (auto& child : boardObject.children()) {
        auto* c = child->getComponent<CardItem>();
        // Compares with this card's own number, since the first change to final resets the board's
        // cardID to -1. The sibling index keeps the card from finding itself.
        if (c && c->cardID == cardID && child->siblingIndex() != mine) {
            c->operateProcess(CardStatus::final);
            break;
        }
    }
    operateProcess(CardStatus::final);
    playEffect(2);
    // An 8-card board starts at 4, so the first three matches end here and the fourth goes on.
    if (--board->totalGameScore != 0) co_return;

    // The board is won.
    Ref<CardController> wonBoard(board);
    co_await wait(kShowTime);
    CardGameFlowController* flow = flowController.get();
    if (!flow) co_return;
    if (flow->gameStatus <= 2) {
        // The order matters: closeGame hides the board at the old index, then the increment lets
        // startGame deal the next one. Boards 0 to 2 take this path; board 3 goes on below.
        flow->closeGame();
        ++flow->gameStatus;
        flow->startGame();
        co_return;
    }
    if (CardController* last = wonBoard.get())
        for (auto& child : last->gameObject().children())
            if (auto* c = child->getComponent<CardItem>()) c->operateProcess(CardStatus::close);
    // As long as a turn, so the panel opens about when the cards lie face down.
    co_await wait(kShowTime);
    offerPlayAgain();
}

void CardItem::offerPlayAgain() {
    ModalPanels* panels = panelController.get();
    if (!panels) return;
    panels->openPausePanel("miniGameTry");
    GameObject* panel = findObject("miniGameTry");
    if (!panel) return;
    Ref<ModalPanels> panelsRef(panels);
    Ref<CardGameFlowController> flow = flowController;
    Ref<CardController> board = controller;
    if (GameObject* leave = panel->child(2))
        if (auto* b = leave->getComponent<Button>()) {
            // The same panel serves each win, so handlers from an earlier one are dropped first;
            // otherwise one press would run them all.
            b->removeAllListeners();
            b->addListener([panelsRef, flow] {
                if (ModalPanels* p = panelsRef.get()) p->closePanel();
                if (CardGameFlowController* f = flow.get()) f->closeGame();
            });
        }
    if (GameObject* again = panel->child(3))
        if (auto* b = again->getComponent<Button>()) {
            b->removeAllListeners();
            b->addListener([panelsRef, flow, board] {
                if (ModalPanels* p = panelsRef.get()) p->closePanel();
                // The overlay is still active, so a new deal on the same board is enough and
                // startGame is not needed.
                if (CardController* c = board.get()) c->createGame();
                // Closing the panel shows the level's back button again, but the game goes on.
                if (CardGameFlowController* f = flow.get())
                    if (GameObject* back = f->backButton.get()) back->setActive(false);
            });
        }
}

} // namespace ld
