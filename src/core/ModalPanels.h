// ModalPanels: a scene's modal panels as the behaviours of other subsystems see them.
// The shell's panel controller is one; a level asks it to open a panel, or whether one
// shows, through this interface on the panel container, without including the shell.
#pragma once

#include "core/Behaviour.h"

#include <string>

namespace ld {

class ModalPanels : public Behaviour {
public:
    // Shows the named panel and pauses the game (time scale 0); an unknown name shows no
    // panel but pauses all the same. Once a scene change has begun it does nothing.
    virtual void openPausePanel(const std::string& panel) = 0;
    // Hides every panel and resumes the game.
    virtual void closePanel() = 0;
    // The named panel is showing.
    virtual bool isPanelShown(const std::string& panel) const = 0;
};

} // namespace ld
