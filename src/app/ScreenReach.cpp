/*
 * Decides whether a tap at a button's tap point would press it, by taking the UI element found
 * there and walking up its parents to the button that owns it. The tag search updates the canvases
 * once before testing its candidates; a direct call to reachablePoint does no such update.
 */
#include "app/ScreenReach.h"

#include "core/Engine.h"
#include "core/UI.h"

namespace ld {

namespace {
// The object whose button a press on `hit` reaches: the nearest one with an enabled button.
const GameObject* buttonOwner(const GameObject* hit) {
    for (const GameObject* g = hit; g; g = g->parent())
        if (const Button* b = g->getComponent<Button>(); b && b->enabled()) return g;
    return nullptr;
}
} // namespace

std::optional<Vec2> reachablePoint(Engine& engine, const GameObject& o) {
    if (o.isDestroyRequested() || !o.activeInHierarchy()) return std::nullopt;
    const Button* b = o.getComponent<Button>();
    if (!b || !b->isActiveAndEnabled() || !b->interactable()) return std::nullopt;
    UISystem& ui = engine.ui();
    const auto p = ui.tapPoint(o);
    const float w = static_cast<float>(engine.screenWidth()), h = static_cast<float>(engine.screenHeight());
    if (!p || p->x < 1 || p->y < 1 || p->x > w - 1 || p->y > h - 1) return std::nullopt;
    // A label inside the button passes, as the walk climbs from it to `o`; an enabled button
    // nested nearer the hit does not.
    if (buttonOwner(ui.elementAt(*p)) != &o) return std::nullopt;
    return p;
}

GameObject* reachableWithTag(Engine& engine, const std::string& tag) {
    engine.ui().updateCanvases();
    for (GameObject* o : engine.findAllWithTag(tag))
        if (reachablePoint(engine, *o)) return o;
    return nullptr;
}

} // namespace ld
