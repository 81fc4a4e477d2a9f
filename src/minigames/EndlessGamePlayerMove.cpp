/*
 * Turns taps into upward speed and trigger contacts into score, new sea bottom or the end of the
 * game. At the end the swimmer stops the background and itself, then binds two buttons of the
 * try-again panel to the EndlessGameController that owns its area. Score and game-over state are
 * never reset here, because each game brings a new swimmer with its area.
 */
#include "minigames/EndlessGamePlayerMove.h"

#include "audio/SoundManager.h"
#include "core/Engine.h"
#include "core/ModalPanels.h"
#include "core/PhysicsArea.h"
#include "core/PhysicsBody.h"
#include "core/UIButton.h"
#include "minigames/EndlessGameBackgroundController.h"
#include "minigames/EndlessGameController.h"

#include <string>

namespace ld {

EndlessGameController* EndlessGamePlayerMove::game() const {
    EndlessGameBackgroundController* bg = controller.get();
    GameObject* area = bg ? bg->gameObject().parent() : nullptr;
    GameObject* owner = area ? area->parent() : nullptr;
    return owner ? owner->getComponent<EndlessGameController>() : nullptr;
}

void EndlessGamePlayerMove::awake() {
    if (EndlessGameController* g = game()) scoreText = g->scoreText;
    if (GameObject* canvas = findObject("Canvas"))
        if (GameObject* container = canvas->child(3))
            panelController = Ref<ModalPanels>(container->getComponent<ModalPanels>());
}

void EndlessGamePlayerMove::update() {
    if (!Input::pointerPressed()) return;
    // The velocity is replaced, not added to: two quick taps still give 4 upwards, not 8. After
    // game over speed is 0, so a tap keeps the swimmer still and makes no sound.
    if (auto* body = gameObject().getComponent<RigidBody>()) body->velocity = {0, speed};
    if (speed != 0) playEffect(4);
}

void EndlessGamePlayerMove::onTriggerEnter(TriggerArea& other) {
    const std::string& name = other.gameObject().name;
    if (name == "Up" || name == "Down") {
        gameOver();
    } else if (name.find("BG") != std::string::npos) {
        if (EndlessGameBackgroundController* bg = controller.get()) bg->generateBG(other.gameObject());
    } else if (name == "Obstacle") {
        ++score;
        if (Text* t = scoreText.get()) t->text = std::to_string(score);
    }
}

void EndlessGamePlayerMove::gameOver() {
    // Touching two parts at once is one game over, not two panels.
    if (over_) return;
    over_ = true;
    if (EndlessGameBackgroundController* bg = controller.get()) bg->setEnabled(false);
    speed = 0;
    if (auto* body = gameObject().getComponent<RigidBody>()) {
        body->velocity = {0, 0};
        body->gravityScale = 0;
    }
    playEffect(5);
    ModalPanels* panels = panelController.get();
    if (!panels) return;
    panels->openPausePanel("miniGameTry");
    GameObject* panel = findObject("miniGameTry");
    if (!panel) return;
    // The button actions run after this method has returned, and closeGame destroys the area this
    // swimmer belongs to. They therefore hold their own Refs, checked when pressed, and do not
    // capture this.
    Ref<ModalPanels> panelsRef(panels);
    Ref<EndlessGameController> gameRef(game());
    Ref<Text> label = scoreText;
    auto rebind = [](GameObject* buttonObject, std::function<void()> fn) {
        if (auto* b = buttonObject ? buttonObject->getComponent<Button>() : nullptr) {
            // Each game over binds the buttons again; without the removal, listeners would pile up
            // and one press would act several times.
            b->removeAllListeners();
            b->addListener(std::move(fn));
        }
    };
    rebind(panel->child(2), [panelsRef, gameRef, label] {
        if (ModalPanels* p = panelsRef.get()) p->closePanel();
        if (EndlessGameController* g = gameRef.get()) g->closeGame();
        if (Text* t = label.get()) t->text = "0";
    });
    rebind(panel->child(3), [panelsRef, gameRef, label] {
        if (ModalPanels* p = panelsRef.get()) p->closePanel();
        if (EndlessGameController* g = gameRef.get()) {
            // Closing must come first: it hides gamePanel, and startGame refuses while that panel
            // is active.
            g->closeGame();
            g->startGame();
        }
        if (Text* t = label.get()) t->text = "0";
    });
}

} // namespace ld
