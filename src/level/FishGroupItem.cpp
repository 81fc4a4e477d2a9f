/*
 * Moves a school towards finalPos while startFlag is set and destroys it on arrival. A tap on its
 * trigger area goes to flee(), which changes the target, facing and speed that the next swim()
 * step uses.
 */
#include "level/FishGroupItem.h"

#include "core/Animation.h"
#include "core/Camera.h"
#include "core/Engine.h"
#include "core/Input.h"
#include "core/Physics.h"

namespace ld {

void FishGroupItem::update() {
    if (startFlag) {
        swim();
        if (!startFlag) return;
    }
    // While a panel has the game paused, a tap belongs to the panel.
    if (Input::pointerPressedOutsideUI() && Time::timeScale() > 0) flee();
}

void FishGroupItem::swim() {
    GameObject& self = gameObject();
    if (!readyToGo) {
        // Copied once, so a target set later by flee() is not overwritten.
        finalPos = endPos;
        readyToGo = true;
    }
    const Vec3 p = self.position();
    if (distance(p, finalPos) < 0.1f) {
        self.setPosition(finalPos);
        startFlag = false;
        Engine::current().destroy(&self);
        return;
    }
    self.setPosition(moveTowards(p, finalPos, Time::smoothDeltaTime() * speedConst));
}

void FishGroupItem::flee() {
    Camera* cam = Engine::current().mainCamera();
    if (!cam) return;
    const Vec2 sp = Input::pointerPosition();
    const Vec3 w = cam->screenToWorld({sp.x, sp.y, 0});
    GameObject& self = gameObject();
    for (TriggerArea* hit : Physics::overlapPoint({w.x, w.y})) {
        if (hit->gameObject().name != self.name) continue;
        if (GameObject* fish = self.child(0))
            for (const auto& f : fish->children()) {
                auto* anim = f->getComponent<Animator>();
                // Startled fish no longer match, so the speed-up happens once. Three resting fish
                // take a speed of 2 to 2 * 1.1^3, about 2.66.
                if (!anim || anim->getFloat("speed") != normalAnimSpeed) continue;
                if (GameObject* mark = self.child(1)) mark->setActive(true);
                anim->setFloat("speed", kStartledAnimSpeed);
                speedConst *= 1.1f;
            }
        Vec3 s = self.localScale();
        self.setLocalScale({-s.x, s.y, s.z});
        const float r = random().range(2.0f, 5.0f);
        // Compares x alone because the lift changes y. The lift is added to the stored end's
        // height, so repeated taps do not add up.
        const Vec3 back = finalPos.x != endPos.x ? endPos : startPos;
        finalPos = {back.x, back.y + r, back.z};
    }
}

} // namespace ld
