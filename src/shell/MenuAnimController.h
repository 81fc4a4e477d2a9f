// MenuAnimController: keeps the main menu alive. Its fish swim from the start, and two
// decorations move now and then: each first within 0.5 to 1.5 s of the menu opening,
// then every 3 to 5 s, independently of each other. It also sets the game's target
// frame rate (60), since the menu is the first screen after the splash.
#pragma once

#include "core/Animation.h"
#include "core/Behaviour.h"
#include "core/GameObject.h"

namespace ld {

class MenuAnimController : public Behaviour {
    LD_COMPONENT(MenuAnimController)
public:
    Ref<GameObject> fishGroup;     // each child has an Animator with the trigger "swim"
    Ref<AnimationPlayer> anim1;    // first decoration
    Ref<AnimationPlayer> anim3;    // second decoration
    float timer1 = 0;              // game time (s) when anim1 plays next
    float timer3 = 0;              // game time (s) when anim3 plays next

    void start() override;
    void update() override;
};

// Sets the trigger "swim" on the Animator of every child of group (the menu's and the
// level chooser's fish).
void startSwimming(GameObject* group);

} // namespace ld
