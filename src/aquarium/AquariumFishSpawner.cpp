/*
 * Puts the discovered fish into the aquarium, in one of two modes fixed by isStatic. In the static
 * mode awake does the whole job once and update returns at once. In the moving mode awake sets the
 * ring to its first number, and update knows that a fish is under way by the child count alone.
 */
#include "aquarium/AquariumFishSpawner.h"

#include "core/Animation.h"
#include "core/Engine.h"
#include "core/Resources.h"
#include "level/FishItem.h"
#include "progress/Keys.h"

#include <algorithm>

namespace ld {

namespace {
bool discovered(int n) { return prefs().getString(keys::fish("fish" + std::to_string(n))) == keys::kFishOk; }
} // namespace

bool AquariumFishSpawner::isStaticNumber(int n) const {
    return std::find(staticItems.begin(), staticItems.end(), n) != staticItems.end();
}

void AquariumFishSpawner::awake() {
    if (isStatic)
        hideUndiscovered();
    else
        currentIndex = startIndexInclusive;
}

void AquariumFishSpawner::hideUndiscovered() {
    for (int n : staticItems) {
        if (discovered(n)) continue;
        const std::string name = "fish" + std::to_string(n);
        for (auto& child : gameObject().children()) {
            auto* fish = child->getComponent<FishItem>();
            // Testing activeSelf lets a number listed twice in staticItems hide a second child of
            // the same name.
            if (fish && fish->name == name && child->activeSelf()) {
                child->setActive(false);
                break;
            }
        }
    }
}

void AquariumFishSpawner::update() {
    if (isStatic || gameObject().childCount() > 0) return;
    // An empty range has nothing to send.
    if (endIndexExclusive <= startIndexInclusive) return;
    if (discovered(currentIndex) && !isStaticNumber(currentIndex))
        if (GameObject* tmpl = loadTemplate("Fish/fish" + std::to_string(currentIndex))) sendOut(*tmpl);
    // The index moves on even after a send, so the ring resumes behind that fish; in a range of 3
    // to 6 the number 5 is followed by 3.
    if (++currentIndex >= endIndexExclusive) currentIndex = startIndexInclusive;
}

void AquariumFishSpawner::sendOut(const GameObject& tmpl) {
    GameObject& self = gameObject();
    const Vec3 from = self.position();
    GameObject* fish = Engine::current().instantiate(tmpl, &self);
    fish->setPosition({from.x, from.y, tmpl.position().z});
    if (GameObject* marker = fish->child(1)) marker->setActive(false);
    if (from.x > 0) {
        const Vec3 s = fish->localScale();
        const Vec3 e = fish->localEulerAngles();
        fish->setLocalScale({-s.x, s.y, s.z});
        fish->setLocalEulerAngles({e.x, e.y, -e.z});
    }
    if (auto* item = fish->getComponent<FishItem>()) {
        // The path is taken from the position just set: a fish from (12, 3) ends at (-12, 3), or
        // at (-12, -7) if it crosses.
        const Vec3 p = fish->position();
        item->infoBG = infoBG;
        item->startPos = p;
        item->endPos = item->crossFish ? Vec3{-p.x, p.y - 10, p.z} : Vec3{-p.x, p.y, p.z};
        item->speedConst = speedConst;
        item->startFlag = true;
        item->destroyFlag = true;
    }
    if (auto* anim = fish->getComponent<Animator>()) anim->setTrigger("swim");
}

} // namespace ld
