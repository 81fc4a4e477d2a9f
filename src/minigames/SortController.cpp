/*
 * Deals boards for the sorting game and switches the level around it off and on. createGame pairs
 * each item with a slot through a shared picture and a shared name, which SortDragItem compares
 * when an item is over a slot. Items report back through setScore, and the fifth report deals
 * again without leaving the game.
 */
#include "minigames/SortController.h"

#include "audio/MusicManager.h"
#include "audio/SoundManager.h"
#include "core/Engine.h"
#include "core/Tween.h"
#include "core/UIImage.h"
#include "level/PlayerMove.h"
#include "minigames/MiniGameLevel.h"
#include "minigames/SortDragItem.h"
#include "progress/Keys.h"

#include <algorithm>

namespace ld {

void SortController::startGame() {
    if (!miniGameMayOpen(levelController.get(), keys::miniGame("GamePlay2"))) return;
    if (PlayerMove* p = player.get()) p->setEnabled(false);
    showLevelFish(fishController.get(), false);
    gameObject().setActive(true);
    if (GameObject* b = backButton.get()) b->setActive(false);
    createGame();
    playMusic(1);
}

void SortController::closeGame() {
    playEffect(0);
    GameObject& self = gameObject();
    self.setActive(false);
    if (GameObject* b = backButton.get()) b->setActive(true);
    if (GameObject* items = self.child(1))
        for (int i = 0; i < kRowSize; ++i)
            if (GameObject* item = items->child(i)) {
                // An item closed in the middle of a move would otherwise finish it (or
                // stay held) when the game opens again.
                Tween::stopAll(item);
                if (auto* drag = item->getComponent<SortDragItem>()) {
                    drag->resetToStart();
                } else {
                    item->setLocalScale({0, 0, 0});
                }
            }
    // resetToStart leaves this reference alone; if it stayed set, no item could be picked up in
    // the next game.
    dragObject.reset();
    if (PlayerMove* p = player.get()) p->setEnabled(true);
    showLevelFish(fishController.get(), true);
    playMusic(0);
}

void SortController::createGame() {
    score = 0;
    std::vector<std::shared_ptr<Sprite>> pictures = imgList;
    GameObject* slots = gameObject().child(0);
    GameObject* items = gameObject().child(1);
    if (!slots || !items) return;
    // Children not yet dealt stay in front: a dealt one moves to the end, and the next pick is
    // among the first a only. With a = 5 and index 2 picked, the four others become 0 to 3, just
    // the range for a = 4. Without the moves a child could be dealt twice.
    for (int a = std::min({kRowSize, slots->childCount(), items->childCount()}); a > 0; --a) {
        std::shared_ptr<Sprite> picture;
        if (!pictures.empty()) {
            const int p = random().range(0, static_cast<int>(pictures.size()));
            picture = pictures[static_cast<size_t>(p)];
            // Taken out of the copy so that no picture repeats on a board; imgList itself stays
            // whole for the next deal.
            pictures.erase(pictures.begin() + p);
        }
        GameObject* item = items->child(random().range(0, a));
        if (auto* img = item->getComponent<Image>()) img->sprite = picture;
        auto* drag = item->getComponent<SortDragItem>();
        const std::string id = "Sort" + item->name;
        if (drag) drag->itemID = id;
        item->setAsLastSibling();
        GameObject* slot = slots->child(random().range(0, a));
        if (auto* img = slot->getComponent<Image>()) img->sprite = picture;
        slot->name = id;
        slot->setAsLastSibling();
        // Items come here shrunk to nothing after settling or after a close.
        item->setLocalScale({1, 1, 1});
    }
}

void SortController::setScore() {
    // The comparison sees the score before the increment: the fifth item finds 4, and createGame
    // then sets it back to 0.
    if (score++ == kRowSize - 1) createGame();
}

} // namespace ld
