/*
 * Runs the fish through a small cycle driven by two flags and a due time. An accepted tap clears
 * ready and sets waitFlag; when the time is reached, update clears waitFlag and starts a sequence
 * that sets ready again after a pause.
 */
#include "level/BaloonFishController.h"

#include "core/Camera.h"
#include "core/Engine.h"
#include "core/Input.h"
#include "core/Physics.h"
#include "level/FishItem.h"

namespace ld {

void BaloonFishController::start() {
    ready = true;
    objectAnim = Ref<Animator>(gameObject().getComponent<Animator>());
}

bool BaloonFishController::tapHitsBalloonFish() const {
    Camera* cam = Engine::current().mainCamera();
    if (!cam) return false;
    const Vec2 sp = Input::pointerPosition();
    const Vec3 w = cam->screenToWorld({sp.x, sp.y, 0});
    // Several areas may overlap at the point, so the search goes on past other items.
    for (TriggerArea* hit : Physics::overlapPoint({w.x, w.y})) {
        GameObject& o = hit->gameObject();
        if (o.tag != "StaticItem") continue;
        if (auto* fish = o.getComponent<FishItem>(); fish && fish->name == "fish30") return true;
    }
    return false;
}

void BaloonFishController::update() {
    const float now = static_cast<float>(Time::time());
    // While a panel has the game paused, a tap belongs to the panel.
    if (ready && Input::pointerPressedOutsideUI() && Time::timeScale() > 0 && tapHitsBalloonFish()) {
        if (Animator* a = objectAnim.get()) a->setTrigger("swim");
        ready = false;
        animStart = now + kPuffedSeconds;
        waitFlag = true;
    }
    // A tap at 10 s makes this due at the first update from 15 s on. Clearing waitFlag keeps the
    // sequence from being started again while ready is still false.
    if (animStart - now <= 0 && !ready && waitFlag) {
        if (Animator* a = objectAnim.get()) a->setTrigger("swimR");
        waitFlag = false;
        startSequence(startWithDelay());
    }
}

Sequence BaloonFishController::startWithDelay() {
    co_await wait(kSettleSeconds);
    ready = true;
}

} // namespace ld
