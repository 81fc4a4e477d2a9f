/*
 * Switches the level between normal play and the game overlay, with the active flag of gamePanel
 * as the record of which one holds. startGame asks miniGameMayOpen, puts the player and fish away
 * and instantiates the area; closeGame destroys the area and gives the rest back.
 */
#include "minigames/EndlessGameController.h"

#include "audio/MusicManager.h"
#include "audio/SoundManager.h"
#include "core/Camera.h"
#include "core/Engine.h"
#include "core/Log.h"
#include "level/LevelStatusController.h"
#include "level/PlayerMove.h"
#include "minigames/MiniGameLevel.h"
#include "progress/Keys.h"

namespace ld {

bool EndlessGameController::isRunning() const {
    GameObject* panel = gamePanel.get();
    return panel && panel->activeSelf();
}

void EndlessGameController::startGame() {
    if (!miniGameMayOpen(levelController.get(), keys::miniGame(activeSceneName())) || isRunning()) return;
    if (PlayerMove* p = player.get()) p->setEnabled(false);
    showLevelFish(fishController.get(), false);
    debugLog("START");
    GameObject& self = gameObject();
    if (GameObject* tmpl = gamePrefab.get()) {
        const Vec3 at = self.position();
        // The area is laid over what the camera shows now, so it takes the camera's height;
        // without a camera this object's own y serves.
        Camera* cam = Engine::current().mainCamera();
        const float y = cam ? cam->gameObject().position().y : at.y;
        GameObject* area = Engine::current().instantiate(*tmpl, Vec3{at.x, y, at.z}, &self);
        area->name = "GameArea";
    }
    if (GameObject* b = backButton.get()) b->setActive(false);
    if (GameObject* panel = gamePanel.get()) panel->setActive(true);
    playMusic(2);
}

void EndlessGameController::closeGame() {
    debugLog("STOP");
    playEffect(0);
    // When startGame follows in the same frame, the old and new areas are both children until the
    // frame ends.
    if (GameObject* area = gameObject().child(0)) Engine::current().destroy(area);
    if (GameObject* b = backButton.get()) b->setActive(true);
    if (GameObject* panel = gamePanel.get()) panel->setActive(false);
    if (PlayerMove* p = player.get()) p->setEnabled(true);
    showLevelFish(fishController.get(), true);
    playMusic(0);
}

} // namespace ld
