// AquariumStoreOperations: the aquarium's coin display, and the store that buys a locked
// shelf entry with the coins earned in the levels.
//
// A locked entry carries its price tag as child 0; the first child of the tag has a text
// label with the price in decimal. Buying with enough coins (a price equal to the coins
// can be paid) hides the tag for good, makes the entry draggable, stores the entry as
// bought and the reduced "coinCount" at once, and counts the label down to the new amount
// over one second; a second purchase during the count starts from the number shown.
// Too few coins shake the display for one second and change nothing else.
#pragma once

#include "core/Behaviour.h"
#include "core/GameObject.h"
#include "core/UIText.h"

#include <optional>

namespace ld {

class AquariumStoreOperations : public Behaviour {
    LD_COMPONENT(AquariumStoreOperations)
public:
    static constexpr float kCountTime = 1.0f;   // seconds
    static constexpr float kShakeTime = 1.0f;   // seconds
    static constexpr float kShakeAmount = 0.2f; // scale, each axis

    int gold = 0;       // coins owned
    int currentVal = 0; // the number the label shows now
    Ref<Text> goldText;

    void start() override;
    // Buys the entry if the coins suffice (see above). An entry without a readable price
    // is left alone.
    void openItem(GameObject& item);
    // Shows val on the label; fed each frame by the count.
    void setGoldValue(int val);

    // The price on an entry's tag, or nothing when it has no readable one.
    static std::optional<int> priceOf(const GameObject& item);
};

} // namespace ld
