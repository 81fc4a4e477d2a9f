/*
 * Settles an element's size: a RectSize wins even at zero, otherwise the first graphic with a
 * non-zero native size decides.
 */
#include "core/UIRectSize.h"

#include "core/GameObject.h"
#include "core/UIGraphic.h"

namespace ld {

Vec2 uiSize(const GameObject& obj) {
    if (auto* r = obj.getComponent<RectSize>()) return r->size();
    for (auto* g : obj.getComponents<Graphic>()) {
        Vec2 s = g->nativeSize();
        if (s.x != 0 || s.y != 0) return s;
    }
    return {};
}

} // namespace ld
