/*
 * Runs the hidden objects of a level in sets of three: it reads earlier finds, hides what is left
 * of the set, shows it in a strip of slots and stores new finds. start() copies the level's list
 * into hiddenObjects, readCollected() strikes out the finds and returns how far the current set
 * has come, and placeObjects() hides the rest. Later finds enter through addCollectedObject(),
 * which changes only memory; save() writes the file when the app is suspended, play time ends or
 * the controller is destroyed.
 */
#include "collectibles/HiddenObjectController.h"

#include "collectibles/HiddenObjectItem.h"
#include "core/Engine.h"
#include "core/Log.h"
#include "core/Physics.h"
#include "core/Resources.h"
#include "core/Sprite.h"
#include "core/Tween.h"
#include "core/UIButton.h"
#include "core/UIImage.h"
#include "level/LevelStatusController.h"
#include "progress/HiddenObjectsFile.h"

#include <algorithm>
#include <filesystem>
#include <stdexcept>

namespace ld {

namespace {

constexpr int kHidingPlacesPerSide = 10;
constexpr int kSetSize = 3;

std::shared_ptr<Sprite> templateSprite(int n) {
    GameObject* t = loadTemplate("HiddenObjects/" + hiddenObjectName(n));
    auto* sr = t ? t->getComponent<SpriteRenderer>() : nullptr;
    return sr ? sr->sprite : nullptr;
}

// The first match of n from the front, or -1.
int indexOf(const std::vector<int>& list, int n) {
    auto it = std::find(list.begin(), list.end(), n);
    return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

void eraseAt(std::vector<int>& list, int i) { list.erase(list.begin() + i); }

} // namespace

// Looks for the digits 1 to 4 anywhere in the name, lowest first, so a name holding both 1 and 2
// gets the first list. The pointer leads to the member itself, not a copy.
std::vector<int>* HiddenObjectController::levelListFor(const std::string& sceneName) {
    std::vector<int>* lists[] = {&hiddenObjects1, &hiddenObjects2, &hiddenObjects3, &hiddenObjects4};
    for (int d = 0; d < 4; ++d)
        if (sceneName.find(static_cast<char>('1' + d)) != std::string::npos) return lists[d];
    return nullptr;
}

const std::vector<int>* HiddenObjectController::levelList(const std::string& sceneName) const {
    return const_cast<HiddenObjectController*>(this)->levelListFor(sceneName);
}

void HiddenObjectController::start() {
    // In a scene without such a list readDone_ stays false, so save() leaves the file alone.
    std::vector<int>* level = levelListFor(activeSceneName());
    if (!level) return; // only the four level scenes hide objects
    hiddenObjects = *level;
    const int found = readCollected(*level);
    readDone_ = true;
    for (int i = 0; i < kHidingPlacesPerSide; ++i) {
        if (GameObject* l = leftContent ? leftContent->child(i) : nullptr) leftObjects.emplace_back(l);
        if (GameObject* r = rightContent ? rightContent->child(i) : nullptr) rightObjects.emplace_back(r);
    }
    placeObjects(found);
}

// Returns 0 to 2, the finds in the current set. With four of a level's six objects stored, the
// third clears the strip and resets the count, the fourth makes it 1, and one earlier find joins
// the two objects left. That filling removes entries from levelObjects, which is the level's own
// list.
int HiddenObjectController::readCollected(std::vector<int>& levelObjects) {
    int found = 0;
    const HiddenObjectsRead read = HiddenObjectsFile::readRaw(Engine::current().dataFolder());
    if (read.status == HiddenObjectsRead::Status::Missing) return 0;
    try {
        if (read.status == HiddenObjectsRead::Status::Error) throw std::runtime_error(read.error->describe());
        if (read.names.empty()) return 0;
        collectedHiddenObjects = read.names;
        for (const std::string& name : read.names) {
            const auto n = parseHiddenObjectNumber(name);
            if (!n) throw std::runtime_error("not a hidden object: " + name);
            // Searching the shrinking list rather than the level's full one makes a name stored
            // twice count once.
            const int i = indexOf(hiddenObjects, *n);
            if (i < 0) continue; // another level's object
            setHiddenObjectItems(*n, true, false);
            if (found == 2) {
                setHiddenObjectItems(-1, false, true);
                found = 0;
            } else {
                ++found;
            }
            eraseAt(hiddenObjects, i);
        }
        if (hiddenObjects.empty()) {
            // All six found: the level starts over with all of them.
            hiddenObjects = levelObjects;
            found = 0;
        } else {
            // One or two left: fill the set up with objects found before.
            while (static_cast<int>(hiddenObjects.size()) < kSetSize && !levelObjects.empty()) {
                int r = random().range(0, static_cast<int>(levelObjects.size()));
                // A drawn object already in the set is dropped from levelObjects for good and
                // another is drawn; j goes back to 0 because the new draw must be compared with
                // the whole set.
                for (size_t j = 0; j < hiddenObjects.size();) {
                    if (levelObjects[static_cast<size_t>(r)] == hiddenObjects[j]) {
                        eraseAt(levelObjects, r);
                        if (levelObjects.empty()) break;
                        r = random().range(0, static_cast<int>(levelObjects.size()));
                        j = 0;
                    } else {
                        ++j;
                    }
                }
                if (levelObjects.empty()) break;
                hiddenObjects.push_back(levelObjects[static_cast<size_t>(r)]);
                eraseAt(levelObjects, r);
            }
        }
    } catch (const std::exception&) {
        debugLog(std::string(kHiddenObjectsReadErrorLog));
        // Only a failed read marks the file for keeping aside. A name that does not parse lands
        // here too, but the names were taken over before parsing, so save() writes them back.
        readFailed_ = read.status == HiddenObjectsRead::Status::Error;
    }
    return found;
}

void HiddenObjectController::placeObjects(int found) {
    const int toPlace = kSetSize - found;
    int usedLeft = 0, usedRight = 0;
    for (int i = 0; i < toPlace && !hiddenObjects.empty(); ++i) {
        const int side = random().range(0, 2);
        // At most two objects go on a side: the side drawn is used unless it already has two, then
        // the other takes over. Side 1 with usedRight at 2 goes left.
        bool left = side == 0 ? usedLeft < 2 : usedRight >= 2;
        std::vector<Ref<GameObject>>* places = left ? &leftObjects : &rightObjects;
        int& used = left ? usedLeft : usedRight;
        const int choices = static_cast<int>(places->size()) - used;
        if (choices <= 0) continue; // a scene with too few hiding places
        const int p = random().range(0, choices);
        const int k = random().range(0, static_cast<int>(hiddenObjects.size()));
        const int n = hiddenObjects[static_cast<size_t>(k)];
        GameObject* place = (*places)[static_cast<size_t>(p)].get();
        if (GameObject* tmpl = loadTemplate("HiddenObjects/" + hiddenObjectName(n)); tmpl && place) {
            auto* sr = place->getComponent<SpriteRenderer>();
            if (!sr) sr = place->addComponent<SpriteRenderer>();
            if (auto* art = tmpl->getComponent<SpriteRenderer>()) {
                sr->sprite = art->sprite;
                sr->sortingOrder = art->sortingOrder;
            }
            const Vec2 size = sr->sprite ? sr->sprite->worldSize() : Vec2{1, 1};
            place->addComponent<BoxArea>(size);
            auto* item = place->addComponent<HiddenObjectItem>();
            // The template's scale is handed to the item because the place itself is shrunk to
            // zero below.
            item->toScale = tmpl->localScale();
            item->itemName = hiddenObjectName(n);
            place->setLocalScale({0, 0, 0});
            place->setAsLastSibling();
        }
        setHiddenObjectItems(n, false, false);
        places->erase(places->begin() + p);
        eraseAt(hiddenObjects, k);
        ++used;
    }
    itemCount = kSetSize - found;
}

// A slot with no sprite and a button that is not interactable is free; with a sprite, the button
// tells whether the object is found. The object takes the first slot that is free or already shows
// it, so hiding it fills a slot and finding it later switches that same slot on. The match relies
// on the sprite's name being equal to hiddenObjectName().
void HiddenObjectController::setHiddenObjectItems(int hiddenObject, bool isFounded, bool clear) {
    GameObject* strip = hiddenItemsPanel.get();
    if (!strip) return;
    if (clear) {
        for (auto& slot : strip->children()) {
            if (auto* img = slot->getComponent<Image>()) img->sprite = nullptr;
            if (auto* b = slot->getComponent<Button>()) b->setInteractable(false);
        }
        return;
    }
    const std::string name = hiddenObjectName(hiddenObject);
    for (auto& slot : strip->children()) {
        auto* img = slot->getComponent<Image>();
        auto* b = slot->getComponent<Button>();
        if (!img || !b) continue;
        if (!b->interactable() && !img->sprite) {
            img->sprite = templateSprite(hiddenObject);
        } else if (!(img->sprite && img->sprite->name == name)) {
            continue;
        }
        b->setInteractable(isFounded);
        return;
    }
}

// A find from a repeated round still counts for the level and the strip, but its name is stored
// once.
void HiddenObjectController::addCollectedObject(const std::string& item) {
    if (LevelStatusController* level = levelController.get()) level->updateObjectCount();
    if (std::find(collectedHiddenObjects.begin(), collectedHiddenObjects.end(), item) == collectedHiddenObjects.end()) {
        debugLog("ADD- " + item);
        collectedHiddenObjects.push_back(item);
    }
    if (auto n = parseHiddenObjectNumber(item)) setHiddenObjectItems(*n, true, false);
    --itemCount;
}

// objectPanelFlag covers the whole show: 0.5 s growing, 3 s open and 1 s for closing, so calls in
// those 4.5 s are ignored.
void HiddenObjectController::openCollectedObjectPanel(GameObject& panel) {
    if (objectPanelFlag) return;
    objectPanelFlag = true;
    Ref<GameObject> target(&panel);
    Ref<HiddenObjectController> self(this);
    Tween::scaleTo(&panel, {1, 1, 1}, {.time = 0.5f, .easing = Ease::easeOutQuad, .onComplete = [self, target] {
                                           if (self) self->startSequence(self->closeCollectedObjectPanel(target));
                                       }});
}

Sequence HiddenObjectController::closeCollectedObjectPanel(Ref<GameObject> panel) {
    co_await wait(3.0f);
    if (GameObject* p = panel.get()) Tween::scaleTo(p, {0, 0, 0}, {.time = 0.5f, .easing = Ease::easeOutQuad});
    co_await wait(1.0f);
    objectPanelFlag = false;
}

void HiddenObjectController::save() {
    // Before its start-up the list holds nothing read from the file: writing it would
    // wipe the finds of earlier visits.
    if (!readDone_) return;
    const std::string folder = Engine::current().dataFolder();
    if (readFailed_) {
        // Keep the file that could not be read beside the new one rather than lose it.
        std::error_code ec;
        const std::string path = HiddenObjectsFile::path(folder);
        // Errors land in ec instead of being thrown, so the new list is written even if the rename
        // fails.
        std::filesystem::rename(path, path + ".unreadable", ec);
        // Cleared so that the next save does not rename the freshly written file over the one
        // kept.
        readFailed_ = false;
    }
    std::string error;
    if (!HiddenObjectsFile::write(folder, collectedHiddenObjects, &error))
        debugLog("HiddenObject - hiddenObjects.list not saved: " + error);
}

// Suspending may be the last chance to save, since the system can end a suspended app without
// onDestroy().
void HiddenObjectController::onNotification(const Notification& n) {
    if (n.kind == Notification::Kind::appSuspending || n.kind == Notification::Kind::playTimeOver) save();
}

void HiddenObjectController::onDestroy() { save(); }

} // namespace ld
