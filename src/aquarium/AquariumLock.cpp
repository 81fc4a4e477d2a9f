/*
 * Switches the drag behaviours of the placed items and the shelf's controller off and on around an
 * open panel. Locking picks one of the two by whether items are placed.
 */
#include "aquarium/AquariumLock.h"

#include "aquarium/AquariumDragDrop.h"
#include "aquarium/AquariumScrollController.h"
#include "core/Engine.h"

namespace ld {

namespace {

void switchItems(GameObject& items, bool on) {
    for (auto& child : items.children())
        if (auto* item = child->getComponent<AquariumDragDrop>()) item->setEnabled(on);
}

void switchShelf(bool on) {
    if (GameObject* shelf = findObject("Scroll View"))
        if (auto* c = shelf->getComponent<AquariumScrollController>()) c->setEnabled(on);
}

} // namespace

void applyAquariumLock() {
    GameObject* items = findObject("AquariumObjects");
    if (!items) return;
    if (items->childCount() > 0)
        switchItems(*items, false);
    else
        switchShelf(false);
}

void releaseAquariumLock() {
    if (GameObject* items = findObject("AquariumObjects"); items && items->childCount() > 0) switchItems(*items, true);
    // The shelf is switched on whichever side was locked, so no record of the choice is needed.
    switchShelf(true);
}

} // namespace ld
