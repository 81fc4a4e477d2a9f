/*
 * Places the canvases, sends the pointer to buttons and scroll views, and draws the elements. All
 * of it rests on gather(), which flattens the active canvas trees into a list in drawing order:
 * drawing walks it forwards and hit tests walk it backwards, so what is drawn last is hit first.
 * The list holds raw pointers and is built anew for each use, so do not keep it between frames. A
 * press stores its targets in gesture_; moves and the release work from those. updateCanvases()
 * comes before both input and drawing because both read world positions.
 */
#include "core/UI.h"

#include "core/Camera.h"
#include "core/Engine.h"
#include "core/GameObject.h"
#include "core/RenderDevice.h"
#include "core/Scene.h"
#include "core/UIGeometry.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace ld {

namespace {

// One active object on a canvas, in drawing order, with the viewport box (world) that
// clips it when it lies inside a scroll view's content.
struct Entry {
    GameObject* obj;
    bool clipped;
    Box clip;
};

// Canvases sit on root objects: only the roots are looked at, so the cost does not grow
// with the world's objects (fish, coins) that share the scene.
void findCanvases(const std::vector<std::shared_ptr<GameObject>>& roots, std::vector<Canvas*>& out) {
    for (auto& r : roots) {
        // A root has no parent, so activeSelf() alone tells whether it is active.
        if (!r->activeSelf()) continue;
        if (auto* c = r->getComponent<Canvas>(); c && c->enabled()) out.push_back(c);
    }
}

// The root canvases in drawing order.
std::vector<Canvas*> canvasesInOrder() {
    Engine& e = Engine::current();
    std::vector<Canvas*> out;
    if (Scene* s = e.activeScene()) findCanvases(s->roots(), out);
    findCanvases(e.persistentRoots(), out);
    // Scene roots were added first and the sort is stable, so at equal sortingOrder a persistent
    // canvas is drawn after a scene canvas and hit before it.
    std::stable_sort(out.begin(), out.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    return out;
}

// For a rotated object this is the larger upright box around it, so clipping to a viewport is by
// upright box too.
Box rectBox(const GameObject& obj) { return bounds(worldQuad(obj, uiSize(obj))); }

// Depth-first walk that appends an active object before its children; an inactive one ends its
// branch. contents is a stack of the content objects named by scroll views further up, each with
// its viewport box. clipped and clip are passed by value, so a change holds for this branch only.
void collect(GameObject& obj, bool clipped, Box clip, std::vector<Entry>& out,
             std::vector<std::pair<const GameObject*, Box>>& contents) {
    if (!obj.activeSelf()) return;
    for (auto& [content, box] : contents)
        if (content == &obj) {
            // Content inside other content is limited by both viewports: boxes spanning x 0 to 10
            // and 6 to 14 leave 6 to 10.
            clip = clipped ? intersect(clip, box) : box;
            clipped = true;
        }
    out.push_back({&obj, clipped, clip});
    const size_t mark = contents.size();
    // Clipping starts where the walk meets the content object, so the scroll view itself and its
    // other children are not clipped by this viewport.
    if (auto* sv = obj.getComponent<ScrollView>(); sv && sv->enabled())
        if (GameObject* content = sv->content.get())
            if (GameObject* view = sv->viewportObject()) contents.emplace_back(content, rectBox(*view));
    for (auto& child : obj.children()) collect(*child, clipped, clip, out, contents);
    // Removes what this object added, so the siblings visited next do not see it.
    contents.resize(mark);
}

std::vector<Entry> gather() {
    std::vector<Entry> out;
    std::vector<std::pair<const GameObject*, Box>> contents;
    for (Canvas* c : canvasesInOrder()) collect(c->gameObject(), false, Box{}, out, contents);
    return out;
}

bool takesHits(const GameObject& obj) {
    for (auto* g : obj.getComponents<Graphic>())
        if (g->enabled() && g->raycastTarget) return true;
    return false;
}

GameObject* hitTest(const std::vector<Entry>& entries, Vec2 world) {
    for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
        // An element scrolled out of its viewport still has a quad there, so the clip box must be
        // tested as well.
        if (it->clipped && !it->clip.contains(world)) continue;
        if (!takesHits(*it->obj)) continue;
        if (contains(worldQuad(*it->obj, uiSize(*it->obj)), world)) return it->obj;
    }
    return nullptr;
}

// The search stops at the first enabled button without asking interactable(), so a greyed button
// hides one on an ancestor, while a disabled component is passed over.
Button* buttonFor(GameObject* hit) {
    for (GameObject* o = hit; o; o = o->parent())
        for (auto* b : o->getComponents<Button>())
            if (b->enabled()) return b;
    return nullptr;
}

ScrollView* scrollViewFor(GameObject* hit) {
    for (GameObject* o = hit; o; o = o->parent())
        for (auto* s : o->getComponents<ScrollView>())
            if (s->enabled()) return s;
    return nullptr;
}

// With nothing under the pointer that takes hits, a press inside a viewport still drags it.
ScrollView* scrollViewUnder(const std::vector<Entry>& entries, Vec2 world) {
    for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
        if (it->clipped && !it->clip.contains(world)) continue;
        for (auto* s : it->obj->getComponents<ScrollView>()) {
            GameObject* view = s->enabled() ? s->viewportObject() : nullptr;
            if (view && contains(worldQuad(*view, uiSize(*view)), world)) return s;
        }
    }
    return nullptr;
}

Camera* camera() { return Engine::current().mainCamera(); }

Vec2 toWorld(const Camera& cam, Vec2 screen) { return cam.screenToWorld({screen.x, screen.y, 0}).xy(); }

} // namespace

UISystem::UISystem() = default;
UISystem::~UISystem() = default;

void UISystem::updateCanvases() {
    for (Canvas* c : canvasesInOrder()) {
        c->followCamera();
        // Children first: a group that fits itself around its children has its final size
        // before its own parent arranges it.
        std::vector<LayoutGroup*> groups;
        // Each object is popped twice: first with false, when it goes back as true beneath its
        // children, then with true, when its groups are listed. For a parent P with children A and
        // B the order is A, B, P.
        std::vector<std::pair<GameObject*, bool>> stack{{&c->gameObject(), false}};
        while (!stack.empty()) {
            auto [o, expanded] = stack.back();
            stack.pop_back();
            if (expanded) {
                for (auto* g : o->getComponents<LayoutGroup>())
                    if (g->enabled()) groups.push_back(g);
                continue;
            }
            if (!o->activeSelf()) continue;
            stack.push_back({o, true});
            auto& ch = o->children();
            // Pushed in reverse so that the first child is popped first.
            for (auto it = ch.rbegin(); it != ch.rend(); ++it) stack.push_back({it->get(), false});
        }
        for (auto* g : groups) g->arrangeIfChanged();
    }
}

// ---- pointer ----------------------------------------------------------------------

void UISystem::processPointer() {
    updateCanvases();
    const PointerState& p = Engine::current().pointer();
    pressTaken_ = false;
    // A finger the system took clicks nothing and drags nothing further.
    if (p.cancelled) gesture_ = Gesture{};
    if (p.pressed && p.released) {
        // Ending the frame down means the release came first (the end of an earlier touch).
        if (p.held) {
            release(p.position);
            press(p.position);
        } else {
            press(p.position);
            release(p.position);
        }
    } else if (p.pressed) {
        press(p.position);
    } else if (p.released) {
        release(p.position);
    } else if (p.held) {
        move(p.position);
    }
    // Positions changed by anything other than a drag or a set (a tween on the content).
    for (const Entry& e : gather())
        for (auto* s : e.obj->getComponents<ScrollView>())
            if (s->enabled()) s->notifyIfChanged();
}

void UISystem::press(Vec2 pos) {
    gesture_ = Gesture{};
    gesture_.active = true;
    gesture_.pressPos = gesture_.lastPos = pos;
    Camera* cam = camera();
    if (!cam) return;
    const Vec2 world = toWorld(*cam, pos);
    const std::vector<Entry> entries = gather();
    if (GameObject* hit = hitTest(entries, world)) {
        Button* b = buttonFor(hit);
        gesture_.button = Ref<Button>(b);
        gesture_.scroll = Ref<ScrollView>(scrollViewFor(hit));
        // A button that is not interactable stays in the gesture but neither changes the selection
        // nor claims the press.
        if (b && b->interactable()) {
            selected_ = Ref<GameObject>(b->owner());
            pressTaken_ = true;
        }
    } else {
        gesture_.scroll = Ref<ScrollView>(scrollViewUnder(entries, world));
    }
}

void UISystem::move(Vec2 pos) {
    if (!gesture_.active) return;
    Camera* cam = camera();
    ScrollView* s = gesture_.scroll.get();
    if (cam && s && s->isActiveAndEnabled()) {
        // Both points go through the camera as it is now, so the camera's own movement since the
        // last frame does not count as dragging.
        s->dragBy(toWorld(*cam, pos).x - toWorld(*cam, gesture_.lastPos).x);
        // The distance is taken straight from the press point and clickable is not set back within
        // a gesture: going 12 pixels out and returning to 2 is no click, while exactly 10 still is
        // one. With scrolling switched off the click survives any distance.
        if (s->scrollingEnabled && distance(pos, gesture_.pressPos) > kDragThreshold) gesture_.clickable = false;
    }
    gesture_.lastPos = pos;
}

void UISystem::release(Vec2 pos) {
    if (!gesture_.active) return;
    // The last stretch of travel counts as well and may itself cancel the click.
    move(pos);
    const Gesture g = std::move(gesture_);
    // Cleared before click(), so a listener that calls back into this system finds no gesture in
    // progress.
    gesture_ = Gesture{};
    Button* b = g.button.get();
    Camera* cam = camera();
    if (!g.clickable || !b || !cam) return;
    GameObject* hit = hitTest(gather(), toWorld(*cam, pos));
    // Buttons are compared, not hit elements: pressing a button's label and releasing on its image
    // still clicks.
    if (hit && buttonFor(hit) == b) b->click();
}

// ---- queries ----------------------------------------------------------------------

GameObject* UISystem::elementAt(Vec2 screenPos) const {
    Camera* cam = camera();
    if (!cam) return nullptr;
    // Uses the positions as they stand; a layout changed since the last updateCanvases() is not
    // yet seen here.
    return hitTest(gather(), toWorld(*cam, screenPos));
}

std::optional<ScreenRect> UISystem::screenRect(const GameObject& obj) const {
    Camera* cam = camera();
    if (!cam) return std::nullopt;
    // With h = 600 and a box from y 100 to 250 above the bottom, the top is 600 - 250 = 350 and
    // the height 150.
    const float h = static_cast<float>(Engine::current().screenHeight());
    Box w = rectBox(obj);
    Vec3 a = cam->worldToScreen({w.min.x, w.min.y, 0});
    Vec3 b = cam->worldToScreen({w.max.x, w.max.y, 0});
    // World y grows upwards, window y downwards: the world's top edge is the window's top.
    return ScreenRect{{a.x, h - b.y}, {b.x - a.x, b.y - a.y}};
}

std::optional<Vec2> UISystem::tapPoint(const GameObject& obj) const {
    Camera* cam = camera();
    if (!cam) return std::nullopt;
    Box w = rectBox(obj);
    Vec2 c = (w.min + w.max) * 0.5f;
    // y is not flipped as in screenRect(), because the pointer position also counts from the
    // bottom.
    return cam->worldToScreen({c.x, c.y, 0}).xy();
}

// ---- drawing ----------------------------------------------------------------------

void UISystem::drawCanvases(RenderDevice& device) {
    updateCanvases();
    Camera* cam = camera();
    if (!cam) return;
    const float screenH = static_cast<float>(Engine::current().screenHeight());
    // The view is twice orthographicSize high: a 1000 pixel screen at size 5 gives 100 pixels per
    // world unit, and an element at canvas scale 0.01 then gets a pixelScale of 1.
    const float windowPerWorld = cam->orthographicSize > 0 ? screenH / (2 * cam->orthographicSize) : 0;
    auto toWindow = [&](Vec2 w) {
        Vec3 s = cam->worldToScreen({w.x, w.y, 0});
        return Vec2{s.x, screenH - s.y};
    };
    for (const Entry& e : gather()) {
        const auto graphics = e.obj->getComponents<Graphic>();
        if (graphics.empty()) continue;
        UIDrawContext ctx;
        ctx.size = uiSize(*e.obj);
        const Quad world = worldQuad(*e.obj, ctx.size);
        // Skips only what lies wholly outside the viewport box; an element that touches it is
        // still drawn.
        if (e.clipped && !bounds(world).overlaps(e.clip)) continue;
        for (int i = 0; i < 4; ++i) ctx.corners[i] = toWindow(world.p[i]);
        ctx.pixelScale = std::fabs(e.obj->lossyScale().y) * windowPerWorld;
        // Only buttons on this very object count, so a label on a child object keeps its colour.
        for (auto* b : e.obj->getComponents<Button>())
            if (b->enabled() && b->tintWhenDisabled && !b->interactable()) ctx.multiply = b->disabledTint;
        for (auto* g : graphics)
            if (g->enabled()) g->draw(device, ctx);
    }
}

} // namespace ld
