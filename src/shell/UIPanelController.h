// UIPanelController: opens one of the game's modal panels (pause, level complete,
// mini-game ready, try again), freezing the game while it is shown (time scale 0), and
// closes it again. It sits on the panel container, whose children are the panels and
// whose image can take pointer hits. Opening does not nest: one close closes every panel.
//
// What the rest of the scene does meanwhile is theirs to say: opening announces
// panelOpened and closing panelClosed (core/Notification.h); the diver stops and starts
// again, the fish fall silent, the aquarium locks and unlocks its items.
//
// A panel with an entry in `panelVoices` says what it shows in the chosen character's
// voice as it opens (the line's prefix, to which the character index is appended).
//
// Once a scene change has begun (sceneUnloading) no panel opens: a panel pauses the game,
// and the loading screen's wait with it, and the scene would never change.
#pragma once

#include "core/GameObject.h"
#include "core/ModalPanels.h"

#include <map>
#include <string>

namespace ld {

class UIPanelController : public ModalPanels {
    LD_COMPONENT(UIPanelController)
public:
    Ref<GameObject> pause;  // the pause button
    Ref<GameObject> pausePanel;
    Ref<GameObject> levelCompletePanel;
    Ref<GameObject> miniGameReadyPanel;
    Ref<GameObject> miniGameTry;
    std::map<std::string, std::string> panelVoices; // panel name -> voice line prefix

    // "pausePanel", "levelCompletePanel", "miniGameReadyPanel" or "miniGameTry"; any other
    // name opens no panel but pauses all the same.
    void openPausePanel(const std::string& panel) override;
    void closePanel() override;
    bool isPanelShown(const std::string& panel) const override;
    bool isOpen() const;
    void onNotification(const Notification& n) override;

private:
    void setContainerHits(bool on);
    Ref<GameObject>* panelNamed(const std::string& panel);

    bool leaving_ = false; // the scene change has begun
};

} // namespace ld
