#include "shell/UIPanelController.h"

#include "audio/SoundManager.h"
#include "core/Engine.h"
#include "core/UIImage.h"
#include "level/FishContainer.h"
#include "level/FishItem.h"
#include "level/PlayerMove.h"

namespace ld {

namespace {
// The aquarium's behaviours, looked up by name so the panels work in every scene.
void setBehavioursNamed(GameObject& o, const char* type, bool on) {
    for (auto& c : o.components())
        if (auto* b = dynamic_cast<Behaviour*>(c.get()); b && std::string(b->typeName()) == type) b->setEnabled(on);
}
} // namespace

void UIPanelController::setContainerHits(bool on) {
    if (auto* img = gameObject().getComponent<Image>()) img->raycastTarget = on;
}

bool UIPanelController::isOpen() const { return gameObject().activeSelf(); }

void UIPanelController::lockAquarium() {
    GameObject* items = findObject("AquariumObjects");
    if (!items) return;
    if (items->childCount() > 0) {
        for (auto& c : items->children()) setBehavioursNamed(*c, "AquariumDragDrop", false);
    } else if (GameObject* shelf = findObject("Scroll View")) {
        setBehavioursNamed(*shelf, "AquariumScrollController", false);
    }
}

void UIPanelController::unlockAquarium() {
    GameObject* items = findObject("AquariumObjects");
    if (items && items->childCount() > 0)
        for (auto& c : items->children()) setBehavioursNamed(*c, "AquariumDragDrop", true);
    if (GameObject* shelf = findObject("Scroll View")) setBehavioursNamed(*shelf, "AquariumScrollController", true);
    // While the aquarium's shelf is down its pause button stays hidden; the shelf tells
    // through the pause button's state itself once the aquarium is built.
    if (GameObject* p = pause.get()) p->setActive(true);
}

void UIPanelController::openPausePanel(const std::string& panel) {
    playEffect(0);
    const std::pair<const char*, Ref<GameObject>*> panels[] = {{"pausePanel", &pausePanel},
                                                               {"levelCompletePanel", &levelCompletePanel},
                                                               {"miniGameReadyPanel", &miniGameReadyPanel},
                                                               {"miniGameTry", &miniGameTry}};
    for (auto& [name, field] : panels)
        if (panel == name)
            if (GameObject* o = field->get()) o->setActive(true);
    lockAquarium();
    setContainerHits(false);
    if (GameObject* pl = player.get())
        if (auto* move = pl->getComponent<PlayerMove>()) move->setEnabled(false);
    gameObject().setActive(true);
    if (GameObject* p = pause.get()) p->setActive(false);
    Time::setTimeScale(0);
}

void UIPanelController::closePanel() {
    playEffect(0);
    for (auto& c : gameObject().children()) c->setActive(false);
    setContainerHits(true);
    if (activeSceneName() == "Aquarium") {
        unlockAquarium();
    } else {
        if (GameObject* fish = findObject("FishController"))
            forEachFishIn(*fish, [](FishItem& f) {
                f.stopAllSequences();
                f.exitInfoOP();
            });
        if (GameObject* pl = player.get())
            if (auto* move = pl->getComponent<PlayerMove>()) move->setEnabled(true);
        if (GameObject* p = pause.get()) p->setActive(true);
    }
    Time::setTimeScale(1);
    gameObject().setActive(false);
}

} // namespace ld
