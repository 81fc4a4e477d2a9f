/*
 * Builds a text snapshot of the engine from the active scene's tree, the persistent objects, the
 * audio sources and the scene's labels. Canvases are updated before anything is read, since the
 * rectangles are taken from them. Both tree walks are depth first over an explicit stack, with
 * children pushed in reverse so that they come out in their own order. Without an active scene the
 * section headings are still printed.
 */
#include "app/TreeDump.h"

#include "core/Audio.h"
#include "core/Engine.h"
#include "core/Resources.h"
#include "core/SceneDrawer.h"
#include "core/UI.h"

#include <cmath>
#include <cstdio>
#include <optional>
#include <utility>
#include <vector>

namespace ld {

namespace {

bool onCanvas(const GameObject& obj) {
    for (const GameObject* o = &obj; o; o = o->parent())
        if (o->getComponent<Canvas>()) return true;
    return false;
}

std::optional<ScreenRect> shownRect(Engine& engine, const GameObject& obj) {
    if (onCanvas(obj)) {
        // Both sides must be zero to count as nothing: an element 0 wide and 40 high still gets a
        // rectangle.
        const Vec2 size = uiSize(obj);
        if (size.x == 0 && size.y == 0) return std::nullopt;
        return engine.ui().screenRect(obj);
    }
    return drawnRect(engine, obj);
}

// Edges rounded to whole pixels, so that the rectangle's pixels tile with its neighbours'.
std::string rectText(const ScreenRect& r) {
    // The size comes from the rounded edges, not from the size itself: x 10.4 with width 5.2 gives
    // edges 10 and 16, so width 6, and a neighbour starting at 15.6 begins at 16 without a gap.
    const long x0 = std::lround(r.topLeft.x), y0 = std::lround(r.topLeft.y);
    const long x1 = std::lround(r.topLeft.x + r.size.x), y1 = std::lround(r.topLeft.y + r.size.y);
    char buf[96];
    std::snprintf(buf, sizeof buf, " rect %ld %ld %ld %ld", x0, y0, x1 - x0, y1 - y0);
    return buf;
}

// The resource path a clip was built to: its file within the asset folder, without the
// file's extension.
std::string clipPath(Engine& engine, const AudioClip& clip) {
    if (engine.resources().assetFolder().empty()) return clip.name;
    // The closing slash keeps a sibling folder such as "assets2" from matching "assets".
    const std::string folder = engine.resources().assetFolder() + "/";
    if (clip.file.size() <= folder.size() || clip.file.compare(0, folder.size(), folder) != 0) return clip.name;
    std::string path = clip.file.substr(folder.size());
    // A dot counts only in the last path part: "a/fish3.ogg" becomes "a/fish3", but "v1.2/fish"
    // stays whole.
    if (const auto dot = path.rfind('.'); dot != std::string::npos && path.find('/', dot) == std::string::npos)
        path.erase(dot);
    return path;
}

} // namespace

std::string dumpTree(Engine& engine) {
    engine.ui().updateCanvases();
    std::string out = "scene " + engine.activeSceneName() + "\n";
    char buf[128];
    auto line = [&](const GameObject& o, int depth, bool shown) {
        Vec3 p = o.position();
        std::snprintf(buf, sizeof buf, " (%.3f, %.3f, %.3f)", static_cast<double>(p.x), static_cast<double>(p.y),
                      static_cast<double>(p.z));
        out += std::string(static_cast<size_t>(depth) * 2, ' ') + o.name + " [" + o.tag + "] " +
               (o.activeSelf() ? "on" : "off") + buf;
        if (shown)
            if (auto r = shownRect(engine, o)) out += rectText(*r);
        out += '\n';
    };
    struct Visit {
        const GameObject* obj;
        int depth;
        bool parentShown;
    };
    auto walkRoots = [&](const std::vector<std::shared_ptr<GameObject>>& roots) {
        for (auto& r : roots) {
            std::vector<Visit> stack{{r.get(), 0, true}};
            while (!stack.empty()) {
                // Copied, because pop_back destroys the entry and the pushes below may move the
                // stack's storage.
                const Visit v = stack.back();
                stack.pop_back();
                // Passed down to the children, so one object that is off takes the rectangle from
                // everything below it, though those lines are still printed.
                const bool shown = v.parentShown && v.obj->activeSelf() && !v.obj->isDestroyRequested();
                line(*v.obj, v.depth, shown);
                auto& ch = v.obj->children();
                for (auto it = ch.rbegin(); it != ch.rend(); ++it) stack.push_back({it->get(), v.depth + 1, shown});
            }
        }
    };
    if (auto* s = engine.activeScene()) walkRoots(s->roots());
    out += "persistent\n";
    walkRoots(engine.persistentRoots());
    out += "sounds\n";
    engine.forEachLive([&](GameObject& o) {
        if (auto* src = o.getComponent<AudioSource>(); src && src->clip)
            out += "  " + o.name + " clip " + clipPath(engine, *src->clip) +
                   (src->isPlaying() ? " playing" : " stopped") + "\n";
    });

    // What the shown labels of the scene say, so that a replay can read a question.
    out += "texts\n";
    std::vector<std::pair<const GameObject*, std::string>> stack;
    if (auto* s = engine.activeScene())
        for (auto it = s->roots().rbegin(); it != s->roots().rend(); ++it) stack.emplace_back(it->get(), (*it)->name);
    while (!stack.empty()) {
        auto [obj, path] = stack.back();
        stack.pop_back();
        // Unlike the tree walk above, this drops the whole branch, so a label under a hidden
        // parent is not listed.
        if (!obj->activeSelf() || obj->isDestroyRequested()) continue;
        if (const auto* label = obj->getComponent<Text>(); label && !label->text.empty())
            out += "  " + path + " \"" + label->text + "\"\n";
        auto& ch = obj->children();
        for (auto it = ch.rbegin(); it != ch.rend(); ++it) stack.emplace_back(it->get(), path + "/" + (*it)->name);
    }
    return out;
}

} // namespace ld
