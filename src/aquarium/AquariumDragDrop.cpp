#include "aquarium/AquariumDragDrop.h"

#include "aquarium/AquariumItems.h"
#include "aquarium/AquariumScrollController.h"
#include "core/Engine.h"
#include "core/Log.h"
#include "core/Physics.h"
#include "core/UI.h"
#include "progress/Keys.h"
#include "progress/PositionText.h"

namespace ld {

bool AquariumDragDrop::pressLandsOnMe() const {
    GameObject& self = gameObject();
    // Whatever the finger sees on top takes the press: a button, the shelf, or another
    // item drawn over this one.
    if (GameObject* top = Engine::current().ui().elementAt(Input::pointerPosition()))
        if (top != &self && !top->isDescendantOf(&self)) return false;
    const std::optional<Vec2> w = pointerWorldPoint();
    if (!w) return false;
    for (TriggerArea* hit : Physics::overlapPoint(*w))
        if (&hit->gameObject() == &self) return true;
    return false;
}

void AquariumDragDrop::update() {
    const PointerState& p = Engine::current().pointer();
    GameObject& self = gameObject();
    AquariumScrollController* shelf = controller.get();
    if (p.pressed && shelf && !shelf->gameItem && pressLandsOnMe()) {
        shelf->gameItem = Ref<GameObject>(&self);
        isMoving = true;
        self.setAsLastSibling();
    }
    if (p.held && isMoving)
        if (const std::optional<Vec2> w = pointerWorldPoint()) self.setPosition({w->x, w->y, self.position().z});
    if ((p.released || p.cancelled) && isMoving) letGo();
}

void AquariumDragDrop::letGo() {
    isMoving = false;
    if (AquariumScrollController* shelf = controller.get(); shelf && shelf->gameItem == &gameObject())
        shelf->gameItem.reset();
}

void AquariumDragDrop::onDisable() {
    // Switched off in the middle of a move (a panel opened): the item stays where it is
    // and the shelf is not left waiting for it.
    if (isMoving) letGo();
}

void AquariumDragDrop::save() {
    const std::string& name = gameObject().name;
    if (isTrash || !endsWith(name, kPlacedSuffix)) return;
    const std::string key = keys::aquariumKey(name);
    prefs().setString(key, positionText(gameObject().position()));
    debugLog("Saved: " + key + " - " + prefs().getString(key));
}

void AquariumDragDrop::onDestroy() { save(); }

void AquariumDragDrop::onNotification(const Notification& n) {
    if (n.kind == Notification::Kind::appSuspending || n.kind == Notification::Kind::playTimeOver) save();
}

} // namespace ld
