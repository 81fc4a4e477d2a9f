#include "shell/Splash.h"

#include "core/Animation.h"
#include "core/Engine.h"
#include "core/GameObject.h"

namespace ld {

void Splash::start() {
    if (auto* anim = gameObject().getComponent<Animator>()) anim->setTrigger("Splash");
    startSequence(loadNext());
}

Sequence Splash::loadNext() {
    co_await wait(2.3f);
    Engine::current().loadScene(1);
}

} // namespace ld
