/*
 * Starts the fish once, then plays two decorations from update(), each on its own timer drawn at
 * random.
 */
#include "shell/MenuAnimController.h"

#include "core/Engine.h"

namespace ld {

void startSwimming(GameObject* group) {
    if (!group) return;
    for (auto& fish : group->children())
        if (auto* a = fish->getComponent<Animator>()) a->setTrigger("swim");
}

void MenuAnimController::start() {
    Engine::current().setTargetFrameRate(60);
    const float now = static_cast<float>(Time::time());
    timer1 = now + random().range(0.5f, 1.5f);
    timer3 = now + random().range(0.5f, 1.5f);
    startSwimming(fishGroup.get());
}

void MenuAnimController::update() {
    const float now = static_cast<float>(Time::time());
    // The next play is counted from now, not from the time that was due, so a long frame gives one
    // play and not several in a row.
    if (timer1 <= now) {
        if (AnimationPlayer* a = anim1.get()) a->play();
        timer1 = now + random().range(3.0f, 5.0f);
    }
    if (timer3 <= now) {
        if (AnimationPlayer* a = anim3.get()) a->play();
        timer3 = now + random().range(3.0f, 5.0f);
    }
}

} // namespace ld
