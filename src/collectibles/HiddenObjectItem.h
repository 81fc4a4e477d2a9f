// HiddenObjectItem: one hidden object in its hiding place, added there by the
// HiddenObjectController. Invisible (scale 0) until the diver comes within 5 world units,
// then it grows to its full size, and shrinks away again when the diver leaves. When
// the diver touches it, it is announced as the first, second or third find of the set,
// drifts to the middle of the screen growing, then flies into the found-objects strip,
// where it is reported to the controller and goes.
#pragma once

#include "core/Behaviour.h"
#include "core/GameObject.h"
#include "core/Math.h"

#include <string>

namespace ld {

class HiddenObjectItem : public Behaviour {
    LD_COMPONENT(HiddenObjectItem)
public:
    bool collectFlag = false;     // touched: on its way to the strip
    Ref<GameObject> player;       // the diver, found by its tag "Player"
    Ref<GameObject> collectPanel; // the controller's object, remembered at the touch
    Vec3 toScale{1, 1, 1};        // the full size
    std::string itemName;         // "hidden_" + N: what is reported when the sprite is missing

    void start() override;
    void update() override;
    void onTriggerStay(class TriggerArea& other) override;
    Sequence collectObject();
};

} // namespace ld
