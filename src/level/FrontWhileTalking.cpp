/*
 * Every late update passes the fish's talking state to setRaised(), which on a change shifts the
 * drawing order through the whole object tree.
 */
#include "level/FrontWhileTalking.h"

#include "core/GameObject.h"
#include "core/Sprite.h"
#include "level/FishItem.h"

namespace ld {

namespace {
void shiftOrder(GameObject& o, int by) {
    if (auto* r = o.getComponent<SpriteRenderer>()) r->sortingOrder += by;
    if (auto* skin = o.getComponent<SpriteMeshSkin>()) skin->sortingOrder += by;
    for (const auto& c : o.children()) shiftOrder(*c, by);
}
} // namespace

void FrontWhileTalking::lateUpdate() {
    auto* fish = gameObject().getComponent<FishItem>();
    setRaised(fish && fish->isTalking());
}

void FrontWhileTalking::onDisable() { setRaised(false); }

void FrontWhileTalking::setRaised(bool on) {
    // The shift is relative, so without this early return it would add up frame after frame.
    if (on == raised_) return;
    raised_ = on;
    shiftOrder(gameObject(), on ? raise : -raise);
}

} // namespace ld
