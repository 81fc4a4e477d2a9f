#include "core/SceneDrawer.h"

#include "core/Animation.h"
#include "core/ArtPreloader.h"
#include "core/Camera.h"
#include "core/Engine.h"
#include "core/RenderDevice.h"
#include "core/Sprite.h"
#include "core/UI.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace ld {

namespace {

// The window-pixel box around a quad's corners.
struct Box {
    float x0, y0, x1, y1;
};
Box boxOf(const Vec2 (&c)[4]) {
    Box b{c[0].x, c[0].y, c[0].x, c[0].y};
    for (const Vec2& p : c) b = {std::min(b.x0, p.x), std::min(b.y0, p.y), std::max(b.x1, p.x), std::max(b.y1, p.y)};
    return b;
}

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
        const Box b = boxOf(c);
        // Less than half a pixel inside covers no pixel's centre: such a quad shows
        // nothing, and its picture need not be made.
        return b.x1 > 0.5f && b.x0 < width - 0.5f && b.y1 > 0.5f && b.y0 < height - 0.5f;
    }
};

struct Item {
    float z;
    int order;
    DrawQuad quad;
    bool hidden = false; // wholly under a solid picture drawn after it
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

// Opaque pictures hide what is drawn before them: a quad wholly under the solid part of a
// later one is left out, and one whose side lies under it is told where it can still show
// (DrawQuad::shows). Only upright, fully opaque quads hide anything, and their solid part
// is taken a pixel in from each edge, where filtering blends in what lies outside it.
class Covers {
public:
    explicit Covers(const View& view) : w_(static_cast<int>(view.width)), h_(static_cast<int>(view.height)) {}

    // False when the quad is hidden; otherwise narrows where it shows.
    bool narrow(DrawQuad& q) const {
        if (covers_.empty()) return true;
        const Box b = boxOf(q.corners);
        Area a{std::clamp(static_cast<int>(std::floor(b.x0)), 0, w_),
               std::clamp(static_cast<int>(std::floor(b.y0)), 0, h_),
               std::clamp(static_cast<int>(std::ceil(b.x1)), 0, w_),
               std::clamp(static_cast<int>(std::ceil(b.y1)), 0, h_)};
        const Area was = a;
        for (const Area& c : covers_) {
            if (c.y0 <= a.y0 && c.y1 >= a.y1) { // across its whole height: cuts a side off
                if (c.x0 <= a.x0 && c.x1 > a.x0)
                    a.x0 = c.x1;
                else if (c.x1 >= a.x1 && c.x0 < a.x1)
                    a.x1 = c.x0;
            } else if (c.x0 <= a.x0 && c.x1 >= a.x1) { // across its whole width: cuts the top or bottom
                if (c.y0 <= a.y0 && c.y1 > a.y0)
                    a.y0 = c.y1;
                else if (c.y1 >= a.y1 && c.y0 < a.y1)
                    a.y1 = c.y0;
            }
            if (a.x1 <= a.x0 || a.y1 <= a.y0) return false;
        }
        if (!(a.x0 == was.x0 && a.y0 == was.y0 && a.x1 == was.x1 && a.y1 == was.y1)) q.shows = a;
        return true;
    }

    // Takes in what the quad hides of the ones drawn before it.
    void add(const DrawQuad& q) {
        if (!q.sprite || q.sprite->solid.w <= 0 || q.sprite->solid.h <= 0 || q.color.a < 1) return;
        if (q.sprite->width <= 0 || q.sprite->height <= 0 || !upright(q)) return;
        // Corners: bottom-left, bottom-right, top-right, top-left of the image.
        const Vec2 tl = q.corners[3], right = q.corners[2] - tl, down = q.corners[0] - tl;
        const Sprite::SolidPart& s = q.sprite->solid;
        const float u0 = static_cast<float>(s.x) / static_cast<float>(q.sprite->width);
        const float u1 = static_cast<float>(s.x + s.w) / static_cast<float>(q.sprite->width);
        const float v0 = static_cast<float>(s.y) / static_cast<float>(q.sprite->height);
        const float v1 = static_cast<float>(s.y + s.h) / static_cast<float>(q.sprite->height);
        const Vec2 p0 = tl + right * u0 + down * v0, p1 = tl + right * u1 + down * v1;
        Area c{static_cast<int>(std::ceil(std::min(p0.x, p1.x))) + kEdge,
               static_cast<int>(std::ceil(std::min(p0.y, p1.y))) + kEdge,
               static_cast<int>(std::floor(std::max(p0.x, p1.x))) - kEdge,
               static_cast<int>(std::floor(std::max(p0.y, p1.y))) - kEdge};
        c = {std::max(c.x0, 0), std::max(c.y0, 0), std::min(c.x1, w_), std::min(c.y1, h_)};
        if (c.x1 > c.x0 && c.y1 > c.y0) covers_.push_back(c);
    }

private:
    using Area = DrawQuad::Area;
    static constexpr int kEdge = 1;
    // Sides along the window's axes (mirrored or flipped is upright too).
    static bool upright(const DrawQuad& q) {
        auto same = [](float a, float b) { return std::fabs(a - b) < 0.01f; };
        const Vec2* c = q.corners;
        return same(c[0].x, c[3].x) && same(c[1].x, c[2].x) && same(c[0].y, c[1].y) && same(c[2].y, c[3].y);
    }
    int w_, h_;
    std::vector<Area> covers_;
};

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
        // From the nearest back, so that each quad knows what is drawn over it.
        Covers covers(view);
        for (auto it = above; it != items.begin();) {
            --it;
            it->hidden = !covers.narrow(it->quad);
            if (!it->hidden) covers.add(it->quad);
        }
        for (auto it = items.begin(); it != above; ++it)
            if (!it->hidden) device.drawQuad(it->quad);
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
