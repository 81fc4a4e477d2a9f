/*
 * Gives the shelf, the store and the bin one shared way to name copies, free an entry and turn
 * saved text or the pointer into world positions. The helpers keep no state of their own. They
 * work on their arguments, the engine and the saved preferences.
 */
#include "aquarium/AquariumItems.h"

#include "core/Camera.h"
#include "core/Engine.h"
#include "core/Log.h"
#include "core/PhysicsArea.h"
#include "core/UIButton.h"
#include "progress/Keys.h"
#include "progress/PositionText.h"

#include <cmath>

namespace ld {

bool endsWith(std::string_view text, std::string_view suffix) {
    // The size test has to come first, because the subtraction would wrap around for a text
    // shorter than the suffix.
    return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

bool contains(std::string_view text, std::string_view piece) { return text.find(piece) != std::string_view::npos; }

std::string placedNameOf(std::string_view dragName) {
    if (!endsWith(dragName, kDragSuffix)) return std::string(dragName);
    std::string out(dragName.substr(0, dragName.size() - kDragSuffix.size()));
    out += kPlacedSuffix;
    return out;
}

TriggerArea* areaOf(GameObject& obj) { return obj.getComponent<TriggerArea>(); }

void setEntryFree(GameObject& entry, bool free) {
    if (auto* b = entry.getComponent<Button>()) b->setInteractable(free);
    if (TriggerArea* a = areaOf(entry)) a->setEnabled(free);
}

std::optional<Vec2> pointerWorldPoint() {
    Camera* cam = Engine::current().mainCamera();
    if (!cam) return std::nullopt;
    const Vec2 p = Input::pointerPosition();
    return cam->screenToWorld({p.x, p.y, 0}).xy();
}

std::optional<Vec3> storedPlacement(std::string_view itemName) {
    const std::string key = keys::aquariumPlaced(itemName);
    const std::string text = prefs().getString(key);
    // An empty text is the ordinary case of an item that is not placed, so it writes no log line.
    if (text.empty()) return std::nullopt;
    const std::optional<Vec3> p = parsePositionText(text);
    // The limit itself still counts as inside; a NaN fails these comparisons and so ends in the
    // log line below.
    if (p && std::fabs(p->x) <= kFarthestPlacement && std::fabs(p->y) <= kFarthestPlacement &&
        std::fabs(p->z) <= kFarthestPlacement)
        return p;
    debugLog("Aquarium - " + key + " is no position: " + text);
    return std::nullopt;
}

} // namespace ld
