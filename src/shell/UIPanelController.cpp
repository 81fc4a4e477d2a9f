#include "shell/UIPanelController.h"

#include "audio/SoundManager.h"
#include "core/Engine.h"
#include "core/UIImage.h"

namespace ld {

void UIPanelController::setContainerHits(bool on) {
    if (auto* img = gameObject().getComponent<Image>()) img->raycastTarget = on;
}

bool UIPanelController::isOpen() const { return gameObject().activeSelf(); }

Ref<GameObject>* UIPanelController::panelNamed(const std::string& panel) {
    if (panel == "pausePanel") return &pausePanel;
    if (panel == "levelCompletePanel") return &levelCompletePanel;
    if (panel == "miniGameReadyPanel") return &miniGameReadyPanel;
    if (panel == "miniGameTry") return &miniGameTry;
    return nullptr;
}

bool UIPanelController::isPanelShown(const std::string& panel) const {
    auto* field = const_cast<UIPanelController*>(this)->panelNamed(panel);
    return field && *field && (*field)->activeInHierarchy();
}

void UIPanelController::onNotification(const Notification& n) {
    if (n.kind == Notification::Kind::sceneUnloading) leaving_ = true;
}

void UIPanelController::openPausePanel(const std::string& panel) {
    if (leaving_) return;
    playEffect(0);
    if (auto* field = panelNamed(panel))
        if (GameObject* o = field->get()) o->setActive(true);
    // The container's backdrop covers the screen and takes the taps that miss the panel:
    // without it a tap went through to the buttons behind (the chest opened a mini-game,
    // the aquarium's shelf went down) while the game stood paused.
    setContainerHits(true);
    gameObject().setActive(true);
    if (GameObject* p = pause.get()) p->setActive(false);
    Time::setTimeScale(0);
    if (auto it = panelVoices.find(panel); it != panelVoices.end()) playVoiceLine(it->second);
    Engine::current().notify({Notification::Kind::panelOpened, panel});
}

void UIPanelController::closePanel() {
    playEffect(0);
    for (auto& c : gameObject().children()) c->setActive(false);
    setContainerHits(true);
    if (GameObject* p = pause.get()) p->setActive(true);
    Time::setTimeScale(1);
    gameObject().setActive(false);
    Engine::current().notify({Notification::Kind::panelClosed, {}});
}

} // namespace ld
