/*
 * Opens and closes the card overlay, switching the diver, the level's fish, the back button and
 * the music over in step. startGame deals the board chosen by gameStatus and closeGame undoes the
 * switch; CardItem calls both in a row to move on to the next board.
 */
#include "minigames/CardGameFlowController.h"

#include "audio/MusicManager.h"
#include "audio/SoundManager.h"
#include "core/Engine.h"
#include "level/LevelStatusController.h"
#include "level/PlayerMove.h"
#include "minigames/CardController.h"
#include "minigames/MiniGameLevel.h"
#include "progress/Keys.h"

namespace ld {

void CardGameFlowController::startGame() {
    if (!miniGameMayOpen(levelController.get(), keys::miniGame(activeSceneName()))) return;
    if (PlayerMove* p = player.get()) p->setEnabled(false);
    showLevelFish(fishController.get(), false);
    GameObject& self = gameObject();
    self.setActive(true);
    if (GameObject* board = self.child(gameStatus)) {
        // Dealt before the board is activated, so the previous layout is not shown first.
        if (auto* cards = board->getComponent<CardController>()) cards->createGame();
        board->setActive(true);
    }
    if (GameObject* b = backButton.get()) b->setActive(false);
    playMusic(1);
}

void CardGameFlowController::closeGame() {
    playEffect(0);
    GameObject& self = gameObject();
    self.setActive(false);
    // gameStatus must still name the board on show, so a caller that advances it does so after
    // closing.
    if (GameObject* board = self.child(gameStatus)) board->setActive(false);
    if (GameObject* b = backButton.get()) b->setActive(true);
    if (PlayerMove* p = player.get()) p->setEnabled(true);
    showLevelFish(fishController.get(), true);
    playMusic(0);
}

} // namespace ld
