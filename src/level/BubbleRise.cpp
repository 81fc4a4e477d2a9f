#include "level/BubbleRise.h"

#include "core/Engine.h"
#include "core/GameObject.h"
#include "core/Tween.h"

namespace ld {

void BubbleRise::start() {
    GameObject& self = gameObject();
    Vec3 s = self.localScale();
    self.setLocalScale(s * 0.3f);
    Tween::scaleTo(&self, s, {.time = 0.35f, .easing = Ease::easeOutBack});
    // The tap's point lies on the camera's own plane; the bubble floats just in front of
    // the fish instead, where the camera sees it.
    Vec3 p = self.position();
    p.z = -1;
    self.setPosition(p);
    Tween::moveTo(&self, {p.x, p.y + rise, p.z}, {.time = lifetime, .easing = Ease::easeOutSine});
    Ref<GameObject> me(&self);
    Tween::fadeTo(&self, 0.0f, {.time = lifetime, .easing = Ease::easeInQuad, .onComplete = [me] {
                                    if (me) Engine::current().destroy(me.get());
                                }});
}

} // namespace ld
