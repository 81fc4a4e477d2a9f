// UIAnimController: hides the marker of a fish that the child has already discovered, and
// mirrors a named object horizontally, keeping a turning fish's resting size and its
// scale tween in step. It lives on the scene object named "UIAnimController".
#pragma once

#include "core/Behaviour.h"

#include <string>

namespace ld {

class GameObject;

class UIAnimController : public Behaviour {
    LD_COMPONENT(UIAnimController)
public:
    // fishUI is the marker (child 1) of a freshly spawned fish.
    void AddUIAnimation(GameObject& fishUI);
    // fishUI is a fish placed in the scene; its child 1 is the marker.
    void AddStaticUIAnimation(GameObject& fishUI);
    void makeObjectReverse(const std::string& fishName);
};

} // namespace ld
