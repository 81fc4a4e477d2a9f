#include "core/SceneDrawer.h"

#include "core/Animation.h"
#include "core/ArtPreloader.h"
#include "core/Camera.h"
#include "core/Engine.h"
#include "core/RenderDevice.h"
#include "core/Sprite.h"
#include "core/UI.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace ld {

namespace {

// The main camera's view in window pixels.
struct View {
    Vec3 eye{};
    float pixelsPerUnit = 0;
    float width = 0, height = 0;
    float nearZ = 0, farZ = 0;

    Vec2 toWindow(Vec3 w) const {
        return {(w.x - eye.x) * pixelsPerUnit + width * 0.5f, height * 0.5f - (w.y - eye.y) * pixelsPerUnit};
    }
    bool inDepth(float z) const {
        const float d = z - eye.z;
        return d >= nearZ && d <= farZ;
    }
    bool overlaps(const Vec2 (&c)[4]) const {
        float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
        for (const Vec2& p : c) {
            x0 = std::min(x0, p.x);
            x1 = std::max(x1, p.x);
            y0 = std::min(y0, p.y);
            y1 = std::max(y1, p.y);
        }
        // Less than half a pixel inside covers no pixel's centre: such a quad shows
        // nothing, and its picture need not be made.
        return x1 > 0.5f && x0 < width - 0.5f && y1 > 0.5f && y0 < height - 0.5f;
    }
};

struct Item {
    float z;
    int order;
    DrawQuad quad;
};

Color tinted(Color c, float alphaFactor) {
    c.a = clamp01(c.a * alphaFactor);
    return c;
}

// Whether quads wholly outside the window are dropped (drawing) or kept (asking where
// an object's images lie).
enum class Outside { drop, keep };

// One image on an object: its rectangle of the sprite's world size around the pivot,
// moved by offset, carried through the object's whole transform.
void addImage(std::vector<Item>& out, const View& view, const GameObject& obj, const Sprite& sprite, Vec2 offset,
              Color color, int order, Outside outside) {
    if (color.a <= 0) return;
    const float z = obj.position().z;
    if (!view.inDepth(z)) return;
    const Vec2 size = sprite.worldSize();
    const float x0 = -sprite.pivot.x * size.x + offset.x, x1 = x0 + size.x;
    const float y0 = -sprite.pivot.y * size.y + offset.y, y1 = y0 + size.y;
    const Vec3 local[4] = {{x0, y0, 0}, {x1, y0, 0}, {x1, y1, 0}, {x0, y1, 0}};
    Item item{z, order, {}};
    item.quad.sprite = &sprite;
    item.quad.color = color;
    for (int i = 0; i < 4; ++i) item.quad.corners[i] = view.toWindow(obj.transformPoint(local[i]));
    if (outside == Outside::drop && !view.overlaps(item.quad.corners)) return;
    out.push_back(item);
}

// Particles are upright squares of their size at their world position, fading with age.
void addParticles(std::vector<Item>& out, const View& view, const ParticleSystem& ps) {
    for (const auto& p : ps.particles()) {
        if (p.lifetime <= 0 || p.age >= p.lifetime) continue;
        const Color color = tinted(ps.color, 1 - p.age / p.lifetime);
        if (color.a <= 0 || !view.inDepth(p.position.z)) continue;
        const float h = p.size * 0.5f;
        const Vec3 c = p.position;
        Item item{c.z, ps.sortingOrder, {}};
        item.quad.sprite = ps.sprite.get();
        item.quad.color = color;
        const Vec3 world[4] = {{c.x - h, c.y - h, c.z}, {c.x + h, c.y - h, c.z}, {c.x + h, c.y + h, c.z},
                               {c.x - h, c.y + h, c.z}};
        for (int i = 0; i < 4; ++i) item.quad.corners[i] = view.toWindow(world[i]);
        if (!view.overlaps(item.quad.corners)) continue;
        out.push_back(item);
    }
}

void addObject(std::vector<Item>& out, const View& view, const GameObject& obj, bool particles = true,
               Outside outside = Outside::drop) {
    for (const auto& c : obj.components()) {
        if (auto* sr = dynamic_cast<const SpriteRenderer*>(c.get())) {
            if (sr->sprite) addImage(out, view, obj, *sr->sprite, {}, sr->color, sr->sortingOrder, outside);
        } else if (auto* skin = dynamic_cast<const SpriteMeshSkin*>(c.get())) {
            if (skin->mesh && skin->mesh->sprite)
                addImage(out, view, obj, *skin->mesh->sprite, skin->mesh->offset, skin->color, skin->sortingOrder,
                         outside);
        } else if (auto* ps = dynamic_cast<const ParticleSystem*>(c.get())) {
            if (particles) addParticles(out, view, *ps);
        }
    }
}

// Tree order over the active objects only: an inactive object hides its whole subtree,
// and so does one whose destruction is already pending.
void collect(std::vector<Item>& out, const View& view, const std::vector<std::shared_ptr<GameObject>>& roots) {
    std::vector<const GameObject*> stack;
    for (auto it = roots.rbegin(); it != roots.rend(); ++it) stack.push_back(it->get());
    while (!stack.empty()) {
        const GameObject* o = stack.back();
        stack.pop_back();
        if (!o->activeSelf() || o->isDestroyRequested()) continue;
        addObject(out, view, *o);
        const auto& ch = o->children();
        for (auto it = ch.rbegin(); it != ch.rend(); ++it) stack.push_back(it->get());
    }
}

// The main camera's view; empty without a main camera or a screen.
std::optional<View> mainView(const Engine& engine) {
    const int w = engine.screenWidth(), h = engine.screenHeight();
    Camera* cam = engine.mainCamera();
    if (!cam || h <= 0 || cam->orthographicSize <= 0) return std::nullopt;
    View view;
    view.eye = cam->gameObject().position();
    view.pixelsPerUnit = static_cast<float>(h) / (2 * cam->orthographicSize);
    view.width = static_cast<float>(w);
    view.height = static_cast<float>(h);
    view.nearZ = cam->nearClipPlane;
    view.farZ = cam->farClipPlane;
    return view;
}

} // namespace

void drawScene(Engine& engine, RenderDevice& device) {
    Camera* cam = engine.mainCamera();
    engine.art().beforeFrame(engine, device);
    device.beginFrame(engine.screenWidth(), engine.screenHeight(), cam ? cam->background : Color{0, 0, 0, 1});

    const std::optional<View> found = mainView(engine);
    if (found) device.setArtScale(found->pixelsPerUnit);
    if (found) {
        const View& view = *found;
        std::vector<Item> items;
        if (Scene* s = engine.activeScene()) collect(items, view, s->roots());
        collect(items, view, engine.persistentRoots());
        // Stable: equal z and order keep tree order.
        std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
            if (a.z != b.z) return a.z > b.z;
            return a.order < b.order;
        });
        auto above = std::stable_partition(items.begin(), items.end(),
                                           [](const Item& it) { return it.order < kAboveCanvases; });
        for (auto it = items.begin(); it != above; ++it) device.drawQuad(it->quad);
        engine.ui().drawCanvases(device);
        for (auto it = above; it != items.end(); ++it) device.drawQuad(it->quad);
    } else {
        engine.ui().drawCanvases(device);
    }
    engine.art().afterFrame(device);
    device.endFrame();
}

void prepareActiveScene(Engine& engine, RenderDevice& device) {
    if (const std::optional<View> view = mainView(engine)) device.setArtScale(view->pixelsPerUnit);
    engine.art().expect(engine, engine.activeSceneName());
    engine.art().finish(device);
}

std::optional<ScreenRect> drawnRect(const Engine& engine, const GameObject& obj) {
    const std::optional<View> view = mainView(engine);
    if (!view || !obj.activeInHierarchy()) return std::nullopt;
    for (const GameObject* o = &obj; o; o = o->parent())
        if (o->isDestroyRequested()) return std::nullopt;
    std::vector<Item> items;
    addObject(items, *view, obj, /*particles=*/false, Outside::keep);
    if (items.empty()) return std::nullopt;
    Vec2 lo = items[0].quad.corners[0], hi = lo;
    for (const Item& it : items)
        for (const Vec2& p : it.quad.corners) {
            lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
            hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
        }
    return ScreenRect{lo, hi - lo};
}

} // namespace ld
