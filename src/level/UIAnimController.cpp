/*
 * Looks up a fish's discovery key in the saved preferences to hide its marker, and flips the x
 * scale of a named object. A fish without a FishItem keeps its marker.
 */
#include "level/UIAnimController.h"

#include "core/Engine.h"
#include "core/GameObject.h"
#include "core/Tween.h"
#include "level/FishItem.h"
#include "progress/Keys.h"

namespace ld {

void UIAnimController::AddUIAnimation(GameObject& fishUI) {
    // The marker carries no FishItem of its own here, so the name comes from its parent.
    GameObject* fish = fishUI.parent();
    auto* item = fish ? fish->getComponent<FishItem>() : nullptr;
    if (item && prefs().hasKey(keys::fish(item->name))) fishUI.setActive(false);
}

void UIAnimController::AddStaticUIAnimation(GameObject& fishUI) {
    auto* item = fishUI.getComponent<FishItem>();
    if (item && prefs().hasKey(keys::fish(item->name)))
        if (GameObject* marker = fishUI.child(1)) marker->setActive(false);
}

void UIAnimController::makeObjectReverse(const std::string& fishName) {
    GameObject* target = findObject(fishName);
    if (!target) return;
    Vec3 s = target->localScale();
    target->setLocalScale({-s.x, s.y, s.z});
    GameObject& self = gameObject();
    auto* item = self.getComponent<FishItem>();
    if (!item) return;
    const float own = self.localScale().x, rest = item->realScale.x;
    // Acts only when the signs disagree: a current x of 1.5 against a resting x of -1 makes the
    // resting x 1. A zero on either side changes nothing.
    if (!((own > 0 && rest < 0) || (own < 0 && rest > 0))) return;
    item->realScale.x = -item->realScale.x;
    if (Tween::isRunning(&self)) restartTurnScaleTween(self, item->realScale);
}

} // namespace ld
