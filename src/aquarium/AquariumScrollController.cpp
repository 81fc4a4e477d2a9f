/*
 * Rebuilds the shelf and the placed copies from saved data, then turns touches into scrolling or
 * into copies pulled out, and slides the panel. start runs the building steps in order, and update
 * hands the pointer to gesture each frame. A pulled copy comes from spawnNewDragDropItem and is
 * held in dragItem until the finger lifts; then it either keeps its place under its placed name or
 * goes to takeBack. The trigger callbacks tell gesture through isOutSidePanel whether the copy is
 * over the shelf.
 */
#include "aquarium/AquariumScrollController.h"

#include "aquarium/AquariumDragDrop.h"
#include "aquarium/AquariumItems.h"
#include "aquarium/AquariumLock.h"
#include "audio/SoundManager.h"
#include "core/Camera.h"
#include "core/Engine.h"
#include "core/Log.h"
#include "core/Physics.h"
#include "core/Resources.h"
#include "core/Sprite.h"
#include "core/Tween.h"
#include "core/UI.h"
#include "progress/HiddenObjectsFile.h"
#include "progress/Keys.h"

#include <algorithm>
#include <cmath>

namespace ld {

void AquariumScrollController::start() {
    buildShelf();
    addFoundObjects();
    fitPanel();
    mouseLatePos = {};
    scrolling = spawnFlag = isOutSidePanel = true;
    threshHoldX = threshHoldY = 0;
    // The shelf opens at its first entry, the last object found.
    if (GameObject* content = scrollItemContentPanel.get())
        if (auto* layout = content->getComponent<LayoutGroup>()) layout->arrange();
    if (auto* view = gameObject().getComponent<ScrollView>()) view->setHorizontalNormalizedPosition(0);
}

void AquariumScrollController::buildShelf() {
    GameObject* content = scrollItemContentPanel.get();
    if (!content) return;
    std::vector<GameObject*> entries;
    for (auto& c : content->children()) entries.push_back(c.get());
    for (int i = 0; i < static_cast<int>(entries.size()); ++i) {
        GameObject& entry = *entries[static_cast<size_t>(i)];
        const bool bought = prefs().getInt(keys::aquariumBought(entry.name)) == 1;
        GameObject* copy = nullptr;
        // A stored position is looked at before the bought flag: making the copy takes the entry
        // out of use, so the area is enabled only for a bought entry that has no stored position.
        if (const std::optional<Vec3> at = storedPlacement(entry.name)) {
            copy = restorePlaced(entry, *at);
        } else if (bought) {
            if (TriggerArea* a = areaOf(entry)) a->setEnabled(true);
        }
        if (!bought) continue;
        if (GameObject* tag = entry.child(0)) tag->setActive(false);
        if (copy) {
            // The copy was cloned while the entry still showed its price tag, so the tag and the
            // area have to be changed on the copy as well.
            if (TriggerArea* a = areaOf(*copy)) a->setEnabled(true);
            if (GameObject* tag = copy->child(0)) tag->setActive(false);
        }
        // With bought entries at 2 and 5, moving 2 to the front leaves the other at 5; moving that
        // one next puts it foremost.
        pricedUnlockedList.push_back(i);
        debugLog(std::to_string(i));
    }
    // The indices rise, so each still names its entry when the ones before it have moved.
    for (int i : pricedUnlockedList)
        if (GameObject* e = content->child(i)) e->setAsFirstSibling();
}

void AquariumScrollController::addFoundObjects() {
    GameObject* content = scrollItemContentPanel.get();
    GameObject* prefab = scrollItemPrefab.get();
    if (!content || !prefab) return;
    const HiddenObjectsRead read = HiddenObjectsFile::readRaw(Engine::current().dataFolder());
    // A missing file ends quietly and a failed read is logged; in both cases the scene's own
    // entries stay usable.
    if (read.status == HiddenObjectsRead::Status::Missing) return;
    if (read.status == HiddenObjectsRead::Status::Error) {
        debugLog(std::string(kHiddenObjectsReadErrorLog));
        return;
    }
    for (const std::string& name : read.names) {
        // The objects made before a bad name stay on the shelf.
        GameObject* tmpl = parseHiddenObjectNumber(name) ? loadTemplate("HiddenObjects/" + name) : nullptr;
        auto* art = tmpl ? tmpl->getComponent<SpriteRenderer>() : nullptr;
        if (!art) {
            debugLog(std::string(kHiddenObjectsReadErrorLog));
            return;
        }
        // Names on the shelf are unique: they are the keys of the placed copies.
        if (content->findChild(name)) continue;
        GameObject* entry = Engine::current().instantiate(*prefab);
        entry->name = name;
        entry->setLocalScale({0.01f, 0.01f, 0.01f});
        if (auto* img = entry->getComponent<Image>()) img->sprite = art->sprite;
        // A pull finds entries by the trigger areas under the pointer, so the new entry needs one
        // of its own size.
        entry->addComponent<BoxArea>(uiSize(*entry));
        entry->setParent(content, true);
        // Each entry goes in front of the one before, so names read as a, b, c stand on the shelf
        // as c, b, a.
        entry->setAsFirstSibling();
        // This comes last because the copy is cloned from the entry and takes over the name,
        // picture and area set above.
        if (const std::optional<Vec3> at = storedPlacement(name)) restorePlaced(*entry, *at);
    }
}

void AquariumScrollController::fitPanel() {
    Camera* cam = Engine::current().mainCamera();
    if (!cam) return;
    auto& e = Engine::current();
    const Vec3 corner = cam->screenToWorld({static_cast<float>(e.screenWidth()), static_cast<float>(e.screenHeight()),
                                            cam->nearClipPlane});
    auto* rect = gameObject().getComponent<RectSize>();
    if (!rect) return;
    // The right edge is doubled to get the full width, which counts on a camera standing at x 0:
    // an edge at 9 gives 2 * 9 * 100 = 1800.
    rect->width = 2 * corner.x * 100;
    if (auto* box = gameObject().getComponent<BoxArea>()) box->setSize(rect->size());
}

GameObject* AquariumScrollController::restorePlaced(GameObject& entry, Vec3 position) {
    GameObject* copy = spawnNewDragDropItem(entry);
    if (!copy) return nullptr;
    // The fresh copy is named as if it were still being pulled; without the new name the trigger
    // callbacks would take it for the copy under the finger.
    copy->name = placedNameOf(copy->name);
    // Left on a wider screen than this one, an item may lie beyond the edge: it comes
    // back at the edge, where the child can still reach it.
    if (Camera* cam = Engine::current().mainCamera()) {
        const Vec3 c = cam->gameObject().position();
        const float hw = cam->halfWidth(), hh = cam->orthographicSize;
        // With the camera at x 0 and a half width of 8, a stored x of 11 becomes 8. Only the copy
        // is moved; the stored text is not rewritten here.
        position.x = std::clamp(position.x, c.x - hw, c.x + hw);
        position.y = std::clamp(position.y, c.y - hh, c.y + hh);
    }
    copy->setPosition(position);
    return copy;
}

GameObject* AquariumScrollController::spawnNewDragDropItem(GameObject& selectedObject) {
    GameObject* items = objectsParent.get();
    if (!items) return nullptr;
    GameObject* copy = Engine::current().instantiate(selectedObject, selectedObject.position(), items);
    copy->name = selectedObject.name + std::string(kDragSuffix);
    copy->setLocalScale({1, 1, 1});
    auto* item = copy->addComponent<AquariumDragDrop>();
    item->controller = Ref<AquariumScrollController>(this);
    item->parent = Ref<GameObject>(&selectedObject);
    // gesture pulls a copy from whatever carries the "StoreItem" tag, so a copy that kept it could
    // itself be pulled from like an entry.
    copy->tag = "Untagged";
    // The entry is blocked only after the cloning; the other way round the copy would start with
    // its button and area switched off.
    setEntryFree(selectedObject, false);
    return copy;
}

bool AquariumScrollController::pointerOverPanel() const {
    const std::optional<Vec2> w = pointerWorldPoint();
    if (!w) return false;
    // Entries have areas of their own on top of the panel, so the hits are searched for the panel
    // rather than judged by the first.
    for (TriggerArea* hit : Physics::overlapPoint(*w))
        if (&hit->gameObject() == &gameObject()) return true;
    return false;
}

void AquariumScrollController::takeBack(GameObject& copy) {
    if (auto* item = copy.getComponent<AquariumDragDrop>()) {
        // The mark is set before destroy, so the item already carries it while it is being taken
        // down.
        item->isTrash = true;
        if (GameObject* entry = item->parent.get()) setEntryFree(*entry, true);
    }
    Engine::current().destroy(&copy);
}

void AquariumScrollController::update() { gesture(); }

void AquariumScrollController::gesture() {
    const PointerState& p = Engine::current().pointer();
    auto* view = gameObject().getComponent<ScrollView>();

    // Travel adds up without sign, so moving back and forth counts too. The choice falls in the
    // frame after a limit is reached: 3 sideways and 6 vertical pulls, while 12 sideways and 6
    // vertical scrolls.
    if (p.held && !gameItem && pointerOverPanel()) {
        if (threshHoldX < kScrollTravel && threshHoldY < kPullTravel) {
            threshHoldX += std::fabs(p.position.x - mouseLatePos.x);
            threshHoldY += std::fabs(p.position.y - mouseLatePos.y);
            mouseLatePos = {p.position.x, p.position.y, 0};
        } else {
            scrolling = threshHoldX > threshHoldY;
        }
    }

    // This has to follow the travel step: in the frame of the press that step still measures from
    // the last touch's point, and the sum is wiped here.
    if (p.pressed) {
        threshHoldX = threshHoldY = 0;
        mouseLatePos = {p.position.x, p.position.y, 0};
    }

    // The system took the finger: nothing is dropped, so a copy on its way out goes back.
    if (p.cancelled) {
        if (GameObject* copy = dragItem.get()) takeBack(*copy);
        dragItem.reset();
        scrolling = spawnFlag = true;
        threshHoldX = threshHoldY = 0;
    }

    if (!p.held || gameItem) {
        if (view) view->scrollingEnabled = true;
    } else if (!scrolling) {
        const std::optional<Vec2> w = pointerWorldPoint();
        // spawnFlag stays true until an entry is hit, so a pull begun between two entries can
        // still catch one the finger slides onto. After a hit it blocks a second copy.
        if (spawnFlag && w)
            for (TriggerArea* hit : Physics::overlapPoint(*w))
                if (hit->gameObject().tag == "StoreItem") {
                    dragItem = Ref<GameObject>(spawnNewDragDropItem(hit->gameObject()));
                    spawnFlag = false;
                    break;
                }
        if (GameObject* copy = dragItem.get(); copy && w) {
            copy->setPosition({w->x, w->y, -1});
            if (view) view->scrollingEnabled = false;
        }
    }

    if (p.released) {
        if (GameObject* copy = dragItem.get()) {
            copy->name = placedNameOf(copy->name);
            if (!isOutSidePanel) {
                takeBack(*copy);
                // The copy has lost its "_drag" name, so its leaving would no longer reset the
                // flag, and the next pull would begin as if over the shelf.
                isOutSidePanel = true;
            }
            dragItem.reset();
            scrolling = spawnFlag = true;
        }
        threshHoldX = threshHoldY = 0;
    }
}

void AquariumScrollController::onTriggerEnter(TriggerArea& other) { onTriggerStay(other); }

void AquariumScrollController::onTriggerStay(TriggerArea& other) {
    // Placed items crossing the shelf have no "_drag" in their names and so leave the flag alone.
    if (contains(other.gameObject().name, kDragSuffix)) isOutSidePanel = false;
}

void AquariumScrollController::onTriggerLeave(TriggerArea& other) {
    if (contains(other.gameObject().name, kDragSuffix)) isOutSidePanel = true;
}

void AquariumScrollController::panelOperation() {
    playEffect(0);
    GameObject* self = &gameObject();
    if (panelState) {
        panelState = false;
        // The slide may outlast this controller, so the callback holds a Ref and tests it before
        // use.
        Ref<AquariumScrollController> me(this);
        Tween::moveTo(self, {0, kUpY, 0}, {.speed = kUpSpeed, .easing = Ease::linear, .onComplete = [me] {
                                               if (me) me->hideObjects();
                                           }});
    } else {
        panelState = true;
        // The button goes before the slide down starts but returns only when the slide up has
        // ended, so it does not show while the panel moves.
        if (GameObject* back = backButton.get()) back->setActive(false);
        Tween::moveTo(self, {0, kDownY, 0}, {.speed = kDownSpeed, .easing = Ease::easeOutBounce});
    }
}

void AquariumScrollController::hideObjects() {
    if (GameObject* back = backButton.get()) back->setActive(true);
}

void AquariumScrollController::onNotification(const Notification& n) {
    if (n.kind == Notification::Kind::panelOpened) {
        // No scene check is needed here, because the lock does nothing where "AquariumObjects" is
        // absent.
        applyAquariumLock();
    } else if (n.kind == Notification::Kind::panelClosed && activeSceneName() == "Aquarium") {
        releaseAquariumLock();
        // The back button is the panels' pause button; it stays hidden under the shelf.
        if (GameObject* back = backButton.get()) back->setActive(!panelState);
    }
}

} // namespace ld
