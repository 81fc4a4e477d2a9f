// UIPanelController: opens one of the game's modal panels (pause, level complete,
// mini-game ready, try again), freezing the game while it is shown (time scale 0), and
// closes it again. In a level, closing also silences every fish and gives the diver back
// to the child; in the aquarium, opening and closing lock and unlock its items instead.
// It sits on the panel container, whose children are the panels and whose image can take
// pointer hits. Opening does not nest: one close closes every panel.
#pragma once

#include "core/Behaviour.h"
#include "core/GameObject.h"

#include <string>

namespace ld {

class UIPanelController : public Behaviour {
    LD_COMPONENT(UIPanelController)
public:
    Ref<GameObject> player; // the diver; may be empty
    Ref<GameObject> pause;  // the pause button
    Ref<GameObject> pausePanel;
    Ref<GameObject> levelCompletePanel;
    Ref<GameObject> miniGameReadyPanel;
    Ref<GameObject> miniGameTry;

    // "pausePanel", "levelCompletePanel", "miniGameReadyPanel" or "miniGameTry"; any other
    // name opens no panel but pauses all the same.
    void openPausePanel(const std::string& panel);
    void closePanel();
    bool isOpen() const;

private:
    void setContainerHits(bool on);
    void lockAquarium();
    void unlockAquarium();
};

} // namespace ld
