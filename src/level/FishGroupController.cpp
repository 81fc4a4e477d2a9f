/*
 * Holds a due time that update() checks against the clock. When it passes, spawn() tries to build
 * one school, and the next due time is set whether or not a school came of it. A school that keeps
 * its distance from the others gets its route and speed through its FishGroupItem, which moves it
 * from then on.
 */
#include "level/FishGroupController.h"

#include "core/Engine.h"
#include "level/FishGroupItem.h"
#include "level/SmoothCamera2D.h"

#include <cmath>

namespace ld {

void FishGroupController::start() { startTime = static_cast<float>(Time::time()); }

void FishGroupController::update() {
    const float now = static_cast<float>(Time::time());
    remainTime = startTime - now;
    if (remainTime > 0) return;
    spawn();
    startTime = now + waitTime;
}

void FishGroupController::spawn() {
    GameObject* tmpl = fishGroupPrefab.get();
    SmoothCamera2D* cam = cameraScript.get();
    GameObject* diver = player.get();
    if (!tmpl || !cam || !diver || !cam->leftPoint || !cam->rightPoint) return;
    Engine& engine = Engine::current();
    GameObject* school = engine.instantiate(*tmpl);

    const Vec3 d = diver->position();
    const float left = cam->leftPoint->position().x;
    const float right = cam->rightPoint->position().x;
    float entryX = 0, targetX = 0;
    Vec3 s = school->localScale();
    if (random().range(0, 2) == 1) {
        school->setLocalScale({-s.x, s.y, s.z});
        // With edges at -13 and 13 and the diver at x = 20, a school from the right enters at 39
        // and heads for -13. Tripling moves a marker outwards only while left is negative and
        // right positive.
        entryX = right > d.x ? right : 3 * right;
        targetX = left < d.x ? left : 3 * left;
    } else {
        school->setLocalScale({1, 1, 1});
        entryX = left < d.x ? left : 3 * left;
        targetX = right > d.x ? right : 3 * right;
    }
    school->setPosition({entryX, d.y, -1});

    GameObject& self = gameObject();
    // The new school is not yet a child of this object, so it is not compared with itself.
    for (const auto& other : self.children())
        if (std::fabs(other->position().y - school->position().y) < fishGroupDiff) {
            engine.destroy(school);
            stopOperation = true;
            stopOperation = false;
            return;
        }

    // FishGroupItem::flee recognises its own trigger area by this name, so two schools under way
    // must not share one.
    int n = 0;
    while (engine.find("Group" + std::to_string(n))) ++n;
    school->name = "Group" + std::to_string(n);
    school->setParent(&self, true);
    if (auto* item = school->getComponent<FishGroupItem>()) {
        item->endPos = {targetX, d.y, -1};
        item->startPos = school->position();
        item->speedConst = fishGroupSpeed;
        item->startFlag = true;
    }
    if (GameObject* fish = school->child(0))
        for (const auto& f : fish->children())
            if (auto* anim = f->getComponent<Animator>()) startSequence(animDelay(Ref<Animator>(anim)));
}

Sequence FishGroupController::animDelay(Ref<Animator> animator) {
    co_await wait(random().range(0.0f, 1.0f));
    if (Animator* a = animator.get()) a->setTrigger("swim");
}

} // namespace ld
