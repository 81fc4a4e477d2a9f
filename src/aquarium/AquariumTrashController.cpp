#include "aquarium/AquariumTrashController.h"

#include "aquarium/AquariumDragDrop.h"
#include "aquarium/AquariumItems.h"
#include "audio/SoundManager.h"
#include "core/Engine.h"
#include "core/PhysicsArea.h"
#include "core/Tween.h"
#include "progress/Keys.h"

namespace ld {

namespace {
bool movingItem(const GameObject& o) {
    if (!contains(o.name, kPlacedSuffix)) return false;
    const auto* item = o.getComponent<AquariumDragDrop>();
    return item && item->isMoving;
}
} // namespace

void AquariumTrashController::update() {
    const PointerState& p = Engine::current().pointer();
    if (p.cancelled) {
        // The system took the finger: nothing is let go, so nothing is thrown away.
        clickFlag = false;
        if (status) {
            status = false;
            insideObject.reset();
            close();
        }
    }
    if (p.held && !clickFlag) {
        clickFlag = true;
    } else if (p.released && clickFlag) {
        clickFlag = false;
        if (GameObject* item = insideObject.get()) throwAway(*item);
    }
}

void AquariumTrashController::throwAway(GameObject& item) {
    auto* drag = item.getComponent<AquariumDragDrop>();
    if (drag)
        if (GameObject* entry = drag->parent.get()) setEntryFree(*entry, true);
    playEffect(0);
    prefs().deleteKey(keys::aquariumKey(item.name));
    if (drag) drag->isTrash = true;
    Engine::current().destroy(&item);
    insideObject.reset();
    status = false;
    close();
}

void AquariumTrashController::close() {
    Tween::scaleTo(&gameObject(), {kRestScale, kRestScale, kRestScale},
                   {.time = kCloseTime, .easing = Ease::easeOutBounce});
}

void AquariumTrashController::onTriggerEnter(TriggerArea& other) {
    GameObject& o = other.gameObject();
    if (status || !movingItem(o)) return;
    insideObject = Ref<GameObject>(&o);
    status = true;
    Tween::scaleTo(&gameObject(), {kOpenScale, kOpenScale, kOpenScale},
                   {.time = kOpenTime, .easing = Ease::easeOutBounce});
}

// An item picked up where it already lay over the bin opens it as soon as it moves.
void AquariumTrashController::onTriggerStay(TriggerArea& other) { onTriggerEnter(other); }

void AquariumTrashController::onTriggerLeave(TriggerArea& other) {
    if (!status || !contains(other.gameObject().name, kPlacedSuffix)) return;
    // Another item leaving while the first is still over the bin changes nothing.
    if (GameObject* inside = insideObject.get();
        inside && inside != &other.gameObject() && inside->name != other.gameObject().name)
        return;
    status = false;
    close();
    insideObject.reset();
}

} // namespace ld
