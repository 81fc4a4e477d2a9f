#include "shell/Splash.h"

#include "core/Animation.h"
#include "core/ArtPreloader.h"
#include "core/Engine.h"
#include "core/GameObject.h"

namespace ld {

void Splash::start() {
    if (auto* anim = gameObject().getComponent<Animator>()) anim->setTrigger("Splash");
    startSequence(loadNext());
    // The menu's images are made while the splash plays.
    Engine& e = Engine::current();
    if (auto next = e.sceneNameAt(1)) e.art().expect(e, *next);
}

Sequence Splash::loadNext() {
    co_await wait(2.3f);
    Engine::current().loadScene(1);
}

} // namespace ld
