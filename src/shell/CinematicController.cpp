/*
 * Runs the story as a small state machine: page holds the step, clickCount the taps on it, and
 * next() picks its action from the two. Only closePanel() moves the step on and clears the count,
 * called from outside or at the end of a fade begun by fadeThenClose().
 */
#include "shell/CinematicController.h"

#include "core/Camera.h"
#include "core/Engine.h"
#include "core/Tween.h"
#include "core/TweenPreset.h"
#include "shell/SceneLoader.h"

#include <initializer_list>

namespace ld {

namespace {
// The object at a path of child indices below root; null where the path breaks.
GameObject* at(GameObject* root, std::initializer_list<int> path) {
    GameObject* o = root;
    for (int i : path) o = o ? o->child(i) : nullptr;
    return o;
}

void show(GameObject* o, bool on) {
    if (o) o->setActive(on);
}

void playPreset(GameObject* o) {
    if (!o) return;
    if (auto* preset = o->getComponent<TweenPreset>()) preset->play();
}
} // namespace

void CinematicController::fadeThenClose(GameObject* pageObject) {
    // Without a page there is no fade and so no closePanel(): the step stays as it is.
    if (!pageObject) return;
    Ref<CinematicController> me(this);
    TweenOptions o;
    o.time = 2.0f;
    o.easing = Ease::easeOutExpo;
    o.onComplete = [me] {
        if (me) me->closePanel();
    };
    Tween::fadeTo(pageObject, 0, o);
}

void CinematicController::next() {
    // c is the number of taps before this one, so the first tap is 0. Ignored taps count too.
    const int c = clickCount++;
    GameObject* p1 = page1.get();
    switch (page) {
    case 1:
        if (c == 0) {
            show(at(p1, {2, 0}), true);
        } else if (c == 1) {
            show(at(p1, {2, 0}), false);
            show(at(p1, {2, 1}), true);
            show(at(p1, {1, 1}), true);
        } else if (c == 2) {
            playPreset(at(p1, {2}));
            playPreset(at(p1, {0, 2}));
            show(page2.get(), true);
        }
        break;
    case 2:
        // Only the first tap starts the fade: a second one would call closePanel() twice and skip
        // a step.
        if (c == 0) fadeThenClose(page2.get());
        break;
    case 3:
        if (c == 0) {
            playPreset(at(page3.get(), {0}));
            show(at(page3.get(), {1}), true);
        }
        break;
    case 4:
        if (Camera* cam = Engine::current().mainCamera())
            if (auto* loader = cam->gameObject().getComponent<SceneLoader>()) loader->openScene("GamePlay1");
        show(page3.get(), false);
        break;
    default: break;
    }
}

void CinematicController::closePage() {
    if (page != 1) return;
    show(at(page1.get(), {2}), false);
    fadeThenClose(page1.get());
}

void CinematicController::closePanel() {
    const int s = page;
    page = s + 1;
    clickCount = 0;
    if (s == 2) show(page2.get(), false);
    if (s == 1) {
        show(page1.get(), false);
        show(page3.get(), true);
    }
}

} // namespace ld
