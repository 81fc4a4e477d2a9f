/*
 * Accepts card clicks for the current turn and deals the board. cardClick counts a card and hands
 * it to CardItem, which does the turning and the pair check and calls resetTurn when the turn
 * ends. createGame clears the same turn state, then draws pictures and cards until none remain.
 */
#include "minigames/CardController.h"

#include "audio/SoundManager.h"
#include "core/Engine.h"
#include "core/Log.h"
#include "core/Tween.h"
#include "core/UIButton.h"
#include "core/UIImage.h"
#include "minigames/CardItem.h"

#include <algorithm>

namespace ld {

void CardController::resetTurn() {
    // -1 marks a turn without a first card; the next card to open tests for it and puts its own
    // pair number here.
    cardID = -1;
    openedCardCount = 0;
    processingPairFlag = false;
}

void CardController::cardClick(Button& card) {
    auto* item = card.gameObject().getComponent<CardItem>();
    if (!item || item->cardStatus != CardItem::CardStatus::idle || openedCardCount >= 2) return;
    ++openedCardCount;
    // The card leaves idle during this call, so a second click on it is refused and cannot count
    // as the turn's other card.
    item->operateProcess(CardItem::CardStatus::open);
    playEffect(1);
}

void CardController::createGame() {
    // Pictures are removed from this copy as they are used, which leaves imageList whole for the
    // next deal.
    std::vector<std::shared_ptr<Sprite>> pictures = imageList;
    resetTurn();
    totalGameScore = gameType / 2;
    if (gameType < 1) return;
    GameObject& board = gameObject();
    int remaining = std::min(gameType, board.childCount());
    // For 8 cards this starts at 8 - 4 - 1 = 3, and the four pairs get 3, 2, 1 and 0.
    int pair = gameType - gameType / 2 - 1;
    while (remaining > 0) {
        std::shared_ptr<Sprite> picture;
        if (!pictures.empty()) {
            const int p = random().range(0, static_cast<int>(pictures.size()));
            picture = pictures[static_cast<size_t>(p)];
            pictures.erase(pictures.begin() + p);
        }
        for (int second = 0; second < 2 && remaining > 0; ++second) {
            // Of A B C D, drawing B gives A C D B, and the next draw is among the first three.
            GameObject* card = board.child(random().range(0, remaining));
            card->setAsLastSibling();
            // A turn cut short by the new deal would otherwise go on rotating the card after its
            // reset.
            Tween::stopAll(card);
            card->setLocalRotation(Quat::identity());
            GameObject* back = card->child(0);
            GameObject* face = card->child(1);
            if (auto* img = face ? face->getComponent<Image>() : nullptr) img->sprite = picture;
            if (auto* item = card->getComponent<CardItem>()) {
                // A half-done turn must not show a face on the new board.
                item->stopAllSequences();
                item->cardID = pair;
                item->flowController = flowController;
                item->cardStatus = CardItem::CardStatus::idle;
                item->clearBackFlag = false;
                item->clearFrontFlag = false;
            }
            if (back) back->setActive(true);
            if (face) face->setActive(false);
            debugLog(card->name + "-" + std::to_string(second));
            --remaining;
        }
        --pair;
    }
}

} // namespace ld
