// CharacterChooser: the boy and girl buttons. The first choice is stored under
// "GameCharacter" (0 boy, 1 girl) and opens the level chooser through the SceneLoader on
// the same object; every later press, also during the loading screen, is ignored.
#pragma once

#include "core/Behaviour.h"

namespace ld {

class CharacterChooser : public Behaviour {
    LD_COMPONENT(CharacterChooser)
public:
    bool isClicked = false; // never cleared: the scene change ends the screen

    void selectBOY();
    void selectGIRL();

private:
    void select(int character);
};

} // namespace ld
