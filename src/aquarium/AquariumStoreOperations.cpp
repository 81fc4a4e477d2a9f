/*
 * Keeps the coin count and sells locked shelf entries for it. start loads the coins and shows
 * them; openItem reads the price from the entry's own tag, saves the purchase and only then
 * animates the label. gold is the true amount at once, while currentVal follows it during a count
 * and is where the next count begins.
 */
#include "aquarium/AquariumStoreOperations.h"

#include "aquarium/AquariumItems.h"
#include "core/Engine.h"
#include "core/Log.h"
#include "core/PhysicsArea.h"
#include "core/Tween.h"
#include "core/UIButton.h"
#include "progress/Keys.h"

#include <charconv>
#include <cmath>

namespace ld {

void AquariumStoreOperations::start() {
    gold = prefs().getInt(std::string(keys::kCoinCount));
    setGoldValue(gold);
}

void AquariumStoreOperations::setGoldValue(int val) {
    currentVal = val;
    if (Text* t = goldText.get()) t->text = std::to_string(val);
}

std::optional<int> AquariumStoreOperations::priceOf(const GameObject& item) {
    const GameObject* tag = item.child(0);
    const GameObject* holder = tag ? tag->child(0) : nullptr;
    const Text* label = holder ? holder->getComponent<Text>() : nullptr;
    if (!label) return std::nullopt;
    const std::string& s = label->text;
    int price = 0;
    const auto res = std::from_chars(s.data(), s.data() + s.size(), price);
    // The whole text has to be a number that fits an int: "250" is a price, while "250 c", "-5"
    // and an empty label are not.
    if (res.ec != std::errc() || res.ptr != s.data() + s.size() || price < 0) return std::nullopt;
    return price;
}

void AquariumStoreOperations::openItem(GameObject& item) {
    const std::optional<int> price = priceOf(item);
    if (!price) {
        debugLog("Aquarium - no price on " + item.name);
        return;
    }
    GameObject* self = &gameObject();
    if (gold < *price) {
        Tween::shakeScale(self, {kShakeAmount, kShakeAmount, kShakeAmount}, kShakeTime);
        return;
    }
    if (GameObject* tag = item.child(0)) tag->setActive(false);
    // An entry whose copy stands in the aquarium stays in use until the copy is gone.
    const auto* button = item.getComponent<Button>();
    if (!button || button->interactable())
        if (TriggerArea* a = areaOf(item)) a->setEnabled(true);
    prefs().setInt(keys::aquariumBought(item.name), 1);
    gold -= *price;
    prefs().setInt(std::string(keys::kCoinCount), gold);
    // A count still running is ended first, or it would go on writing its older numbers over the
    // new ones.
    Tween::stopAll(self);
    Ref<AquariumStoreOperations> me(this);
    Tween::valueTo(self, static_cast<float>(currentVal), static_cast<float>(gold),
                   [me](float v) {
                       // Rounding to the nearest coin matters because a bare cast would show 69.9
                       // as 69.
                       if (me) me->setGoldValue(static_cast<int>(std::lround(v)));
                   },
                   {.time = kCountTime, .easing = Ease::easeOutExpo});
}

} // namespace ld
