/*
 * Takes the game's objects through their life: scenes are built, woken, stepped frame by frame and
 * torn down. Objects created outside a scene build are woken at once, while destroys and scene
 * loads asked for during a frame wait until its end, which keeps the frame's raw pointers valid.
 * The flags building_, changingScene_ and inFrame_ steer this. Waking, sleeping, enabling and
 * destroying share each behaviour's awoken_ and enableCalled_ flags, so the calls stay paired
 * whichever path makes them.
 */
#include "core/Engine.h"

#include "core/Animation.h"
#include "core/ArtPreloader.h"
#include "core/Audio.h"
#include "core/Behaviour.h"
#include "core/Camera.h"
#include "core/Http.h"
#include "core/Log.h"
#include "core/Physics.h"
#include "core/Resources.h"
#include "core/SequenceScheduler.h"
#include "core/Sprite.h"
#include "core/Tween.h"
#include "core/UI.h"
#include "core/UICanvas.h"
#include "core/UIImage.h"
#include "core/UIRawImage.h"

#include <algorithm>
#include <cassert>
#include <stdexcept>

namespace ld {

namespace {
// Set by the constructor and cleared at the end of the destructor; null means that no engine
// exists.
Engine* gCurrent = nullptr;

// Post-order list of a subtree: children before their parents.
void postOrder(GameObject& o, std::vector<GameObject*>& out) {
    for (auto& c : o.children()) postOrder(*c, out);
    out.push_back(&o);
}
} // namespace

// ---- construction ---------------------------------------------------------------

Engine::Engine(EngineConfig config)
    : config_(std::move(config)), random_(config_.seed), screenW_(config_.screenWidth), screenH_(config_.screenHeight),
      prefs_(&memoryPrefs_), resources_(std::make_unique<Resources>()), physics_(), tweens_(), ui_(),
      sequences_(std::make_unique<SequenceScheduler>()), audio_(std::make_unique<SilentAudio>()),
      http_(std::make_unique<OfflineHttpClient>()) {
    // A throw here means ~Engine does not run for the rejected object, so gCurrent keeps pointing
    // at the engine already there.
    if (gCurrent) throw std::logic_error("only one Engine may exist at a time");
    // Set before the systems below are made, so their constructors can already call
    // Engine::current().
    gCurrent = this;
    physics_ = std::make_unique<PhysicsWorld>();
    tweens_ = std::make_unique<TweenSystem>();
    ui_ = std::make_unique<UISystem>();
    art_ = std::make_unique<ArtPreloader>();
    if (!config_.assetFolder.empty()) resources_->loadIndex(config_.assetFolder);
}

// The order matters: shutdown() makes the last game calls while all systems still exist, and
// gCurrent is cleared last because behaviour destructors reach the scheduler through it.
Engine::~Engine() {
    shutdown();
    sequences_->clear();
    // Objects still owned by the scenes are released without calls now.
    scenes_.releaseAll();
    resources_->clearTemplates();
    gCurrent = nullptr;
}

Engine& Engine::current() {
    assert(gCurrent && "no Engine exists");
    return *gCurrent;
}

Engine* Engine::currentOrNull() { return gCurrent; }

// Null puts the silent backend back, so suspend() and resume() can use audio_ unchecked.
void Engine::setAudioBackend(std::unique_ptr<AudioBackend> backend) {
    audio_ = backend ? std::move(backend) : std::make_unique<SilentAudio>();
}

// Null puts the offline client back, so frame() can poll without a test.
void Engine::setHttpClient(std::unique_ptr<HttpClient> client) {
    http_ = client ? std::move(client) : std::make_unique<OfflineHttpClient>();
}

// Ends the active scene, then the persistent objects. A second call does nothing, so the
// destructor may follow an explicit shutdown.
void Engine::shutdown() {
    if (shutDown_) return;
    shutDown_ = true;
    unloadActive();
    // A separate list, since destroyNow() erases each root from the scene's own vector.
    std::vector<GameObject*> roots;
    for (auto& r : scenes_.persistent().roots()) roots.push_back(r.get());
    for (auto* r : roots) destroyNow(*r);
    runDestroys();
}

// ---- scenes ---------------------------------------------------------------------

void Engine::registerScene(const std::string& name, SceneBuilder builder) { scenes_.add(name, std::move(builder)); }

bool Engine::hasScene(const std::string& name) const { return scenes_.has(name); }

std::optional<std::string> Engine::sceneNameAt(int buildIndex) const { return scenes_.nameAt(buildIndex); }

// Outside a frame the change happens before this returns. During a frame or another change only
// the name is noted, because tearing down at once would free objects whose methods are still
// running. An unknown name leaves the current scene as it is.
void Engine::loadScene(const std::string& name) {
    if (!hasScene(name)) {
        debugLog("Scene '" + name + "' couldn't be loaded: it is not in the build");
        return;
    }
    if (inFrame_ || changingScene_) {
        scenes_.request(name);
        return;
    }
    changeScene(name);
    runRequestedLoads();
}

void Engine::changeScene(const std::string& name) {
    // While this is set, a loadScene() from an onDestroy or awake is queued instead of nesting a
    // second change inside this one.
    changingScene_ = true;
    try {
        unloadActive();
        buildScene(name);
        runDestroys();
    } catch (...) {
        // Cleared on failure too, or later loadScene() calls outside a frame would only be queued.
        changingScene_ = false;
        throw;
    }
    changingScene_ = false;
}

void Engine::loadScene(int buildIndex) {
    auto n = sceneNameAt(buildIndex);
    if (!n) {
        debugLog("Scene with build index " + std::to_string(buildIndex) + " couldn't be loaded");
        return;
    }
    loadScene(*n);
}

void Engine::loadSceneNow(const std::string& name) { loadScene(name); }

void Engine::runRequestedLoads() {
    // A scene whose start-up loads another is followed; one that keeps asking is cut off
    // rather than looping for ever.
    for (int hops = 0; scenes_.hasRequest(); ++hops) {
        // Taken out before the change, so a request made while the new scene starts up counts as a
        // fresh one for the next pass.
        const std::string name = *scenes_.takeRequest();
        // Hops 0 to 15 change the scene; a 17th request in a row is dropped and the 16th scene
        // stays.
        if (hops == 16) {
            debugLog("Scene '" + name + "' not loaded: the scenes keep loading one another");
            return;
        }
        changeScene(name);
    }
}

std::string Engine::activeSceneName() const { return scenes_.active() ? scenes_.active()->name() : std::string(); }

const std::vector<std::shared_ptr<GameObject>>& Engine::persistentRoots() const { return scenes_.persistent().roots(); }

// Destroys the roots in order, then whatever their calls queued, and only then frees the Scene,
// since destroyNow() still edits its root list.
void Engine::unloadActive() {
    Scene* active = scenes_.active();
    if (!active) return;
    std::vector<GameObject*> roots;
    for (auto& r : active->roots()) roots.push_back(r.get());
    for (auto* r : roots) destroyNow(*r);
    runDestroys();
    scenes_.activeSlot().reset();
}

// Works in two phases: the builder creates the objects while building_ holds waking back, then the
// roots are woken in order. An awake can therefore find objects that were built after its own.
void Engine::buildScene(const std::string& name) {
    int index = 0;
    const SceneBuilder* builder = scenes_.builder(name, &index);
    if (!builder) return;
    auto& slot = scenes_.activeSlot();
    slot = std::make_unique<Scene>(name, index);
    ++sceneLoads_;
    building_ = true;
    try {
        (*builder)(*slot);
    } catch (...) {
        building_ = false;
        throw;
    }
    building_ = false;
    // Listed apart because an awake may add roots, which could invalidate iterators into the
    // scene's vector. Objects added that way are woken by their own creation.
    std::vector<GameObject*> roots;
    for (auto& r : slot->roots()) roots.push_back(r.get());
    for (auto* r : roots)
        if (r->isLive() && r->activeInHierarchy()) wakeTree(*r);
}

// Finds a scene's pictures without entering it: the builder fills a scene set aside, and the
// sprites are read off its components in tree order. The list is empty for an unknown scene and
// during a build or scene change.
std::vector<std::shared_ptr<Sprite>> Engine::artOfScene(const std::string& name) {
    int index = 0;
    const SceneBuilder* builder = scenes_.builder(name, &index);
    if (!builder || building_ || changingScene_) return {};
    Scene aside(name, index);
    aside.aside_ = true;
    // The builder may draw random numbers. Putting the state back, also on failure, keeps this
    // look-ahead from changing what the game draws later.
    const Random random = random_;
    building_ = true;
    try {
        (*builder)(aside);
    } catch (...) {
        building_ = false;
        random_ = random;
        throw;
    }
    building_ = false;
    random_ = random;
    // Where the scene's camera looks as it starts, widened by half a view each way (the
    // camera may settle a little at its first frames): world images wholly outside it
    // are left to be made when they come into view. Canvas elements are always taken.
    const Camera* cam = nullptr;
    for (auto& r : aside.roots())
        r->walk([&cam](GameObject& g) {
            // The first switched-on camera is kept until one tagged MainCamera replaces it.
            if (auto* c = g.getComponent<Camera>(); c && g.activeSelf() && (!cam || g.tag == "MainCamera")) cam = c;
        });
    struct Box {
        float x0 = 0, x1 = 0, y0 = 0, y1 = 0;
    };
    // The view, grown by `more` views' halves each way.
    auto viewOf = [&](float more) {
        const Vec3 eye = cam->owner()->position();
        // With orthographicSize 7.68, more = 0.5 gives a half-height of 11.52 and more = 0 the
        // plain 7.68.
        const float hh = cam->orthographicSize * (1 + more);
        const float hw = screenH_ > 0 ? hh * static_cast<float>(screenW_) / static_cast<float>(screenH_) : hh;
        return Box{eye.x - hw, eye.x + hw, eye.y - hh, eye.y + hh};
    };
    auto boxOf = [](const GameObject& o, const Sprite& sp, Vec2 offset) {
        const Vec2 size = sp.worldSize();
        const float x0 = -sp.pivot.x * size.x + offset.x, y0 = -sp.pivot.y * size.y + offset.y;
        // All four corners are needed because the object may be rotated. A 2 x 1 sprite with its
        // pivot at 0.5, 0.5 and no offset spans -1, -0.5 to 1, 0.5 before the transform.
        const Vec3 corners[4] = {
            {x0, y0, 0}, {x0 + size.x, y0, 0}, {x0 + size.x, y0 + size.y, 0}, {x0, y0 + size.y, 0}};
        // Starts inside out, so the first corner replaces all four sides.
        Box b{1e30f, -1e30f, 1e30f, -1e30f};
        for (const Vec3& c : corners) {
            const Vec3 w = o.transformPoint(c);
            b = {std::min(b.x0, w.x), std::max(b.x1, w.x), std::min(b.y0, w.y), std::max(b.y1, w.y)};
        }
        return b;
    };
    const Box widened = cam ? viewOf(0.5f) : Box{}, first = cam ? viewOf(0) : Box{};
    auto inView = [&](const GameObject& o, const Sprite& sp, Vec2 offset) {
        // Without a camera nothing can be ruled out, so the picture is taken.
        if (!cam) return true;
        const Box b = boxOf(o, sp, offset);
        return b.x1 >= widened.x0 && b.x0 <= widened.x1 && b.y1 >= widened.y0 && b.y0 <= widened.y1;
    };
    // The view itself, for pictures not loaded ahead: one that only touches its edge
    // shows nothing.
    auto inFirstView = [&](const GameObject& o, const Sprite& sp) {
        if (!cam) return true;
        const Box b = boxOf(o, sp, {});
        const float m = 0.01f;
        return b.x1 > first.x0 + m && b.x0 < first.x1 - m && b.y1 > first.y0 + m && b.y0 < first.y1 - m;
    };
    std::vector<std::shared_ptr<Sprite>> art;
    auto add = [&art](const std::shared_ptr<Sprite>& s) {
        // A sprite shared by several objects is listed once, at its first place; one with neither
        // a file nor bytes is left out.
        if (s && (!s->file.empty() || s->encoded) && std::find(art.begin(), art.end(), s) == art.end())
            art.push_back(s);
    };
    struct Visit {
        const GameObject* object;
        bool inCanvas;
    };
    std::vector<Visit> stack;
    for (auto it = aside.roots().rbegin(); it != aside.roots().rend(); ++it) stack.push_back({it->get(), false});
    while (!stack.empty()) {
        const auto [o, underCanvas] = stack.back();
        stack.pop_back();
        // This drops the whole subtree, as children are pushed only further down.
        if (!o->activeSelf()) continue;
        // Handed on to the children, so pictures at any depth below a canvas skip the view tests.
        const bool inCanvas = underCanvas || o->getComponent<Canvas>() != nullptr;
        for (const auto& c : o->components()) {
            if (auto* sr = dynamic_cast<const SpriteRenderer*>(c.get())) {
                if (sr->sprite &&
                    (inCanvas || (sr->loadAhead ? inView(*o, *sr->sprite, {}) : inFirstView(*o, *sr->sprite))))
                    add(sr->sprite);
            } else if (auto* skin = dynamic_cast<const SpriteMeshSkin*>(c.get())) {
                if (skin->mesh && skin->mesh->sprite &&
                    (inCanvas || inView(*o, *skin->mesh->sprite, skin->mesh->offset)))
                    add(skin->mesh->sprite);
            } else if (auto* img = dynamic_cast<const Image*>(c.get())) {
                add(img->sprite);
            } else if (auto* raw = dynamic_cast<const RawImage*>(c.get())) {
                add(raw->texture);
            } else if (auto* ps = dynamic_cast<const ParticleSystem*>(c.get())) {
                add(ps->sprite);
            }
        }
        const auto& ch = o->children();
        for (auto it = ch.rbegin(); it != ch.rend(); ++it) stack.push_back({it->get(), inCanvas});
    }
    // The never-live objects go without calls, as a scene's templates do.
    return art;
}

// ---- objects --------------------------------------------------------------------

GameObject* Engine::createObject(std::string name, GameObject* parent) {
    // During a build the new object stays asleep until buildScene() wakes the whole scene.
    GameObject* o = scenes_.activeOrEmpty().createObject(std::move(name), parent);
    if (!building_ && o->isLive() && o->activeInHierarchy()) wakeTree(*o);
    return o;
}

// The copy is attached, made live and placed before it is woken, so its awake calls already see
// the parent and position. A null worldPosition leaves the copied transform alone, and a copy
// under a parent that is not live stays asleep.
GameObject* Engine::instantiateAt(const GameObject& tmpl, GameObject* parent, const Vec3* worldPosition) {
    Scene& active = scenes_.activeOrEmpty();
    auto copy = tmpl.deepCopy();
    copy->name = tmpl.name + "(Clone)";
    GameObject* raw = copy.get();
    if (parent) {
        parent->insertChild(copy, -1);
        raw->setLiveRecursive(parent->scene(), parent->isLive());
    } else {
        active.roots_.push_back(copy);
        raw->setLiveRecursive(&active, true);
    }
    if (worldPosition) raw->setPosition(*worldPosition);
    if (!building_ && raw->isLive() && raw->activeInHierarchy()) wakeTree(*raw);
    return raw;
}

// Only marks and queues; the object stays attached until runDestroys() reaches it. The mark keeps
// repeated calls from queueing it twice, and the weak pointer lets the queue pass over an object
// freed in the meantime.
void Engine::destroy(GameObject* obj) {
    if (!obj || obj->destroyRequested_) return;
    obj->destroyRequested_ = true;
    destroyQueue_.push_back(obj->weak_from_this());
}

void Engine::markPersistent(GameObject* obj) {
    if (!obj) return;
    // The whole tree moves, not just obj, because only roots are held by a scene's list.
    GameObject* root = obj;
    while (root->parent()) root = root->parent();
    Scene& persistent = scenes_.persistent();
    if (root->scene() == &persistent) return;
    Scene* from = root->scene();
    if (!from) return;
    auto& roots = from->roots_;
    auto it = std::find_if(roots.begin(), roots.end(), [root](auto& p) { return p.get() == root; });
    if (it == roots.end()) return;
    // Keeps the root alive between leaving one list and joining the other.
    auto sp = *it;
    roots.erase(it);
    persistent.roots_.push_back(sp);
    root->setLiveRecursive(&persistent, true);
    root->persistent_ = true;
}

namespace {
// Gives the first match in tree order, or null. Testing activeSelf() is enough, as the children of
// an inactive object are not pushed.
template <class Pred> GameObject* findIn(const std::vector<std::shared_ptr<GameObject>>& roots, Pred pred) {
    // Iterative pre-order walk over active, not-being-destroyed objects.
    std::vector<GameObject*> stack;
    for (auto it = roots.rbegin(); it != roots.rend(); ++it) stack.push_back(it->get());
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        if (!o->activeSelf() || o->isDestroyRequested()) continue;
        if (pred(*o)) return o;
        auto& ch = o->children();
        for (auto it = ch.rbegin(); it != ch.rend(); ++it) stack.push_back(it->get());
    }
    return nullptr;
}
} // namespace

// The active scene is searched first, so its object wins over a persistent one of the same name.
GameObject* Engine::find(const std::string& name) const {
    auto pred = [&](GameObject& o) { return o.name == name; };
    if (Scene* a = scenes_.active())
        if (auto* o = findIn(a->roots(), pred)) return o;
    return findIn(scenes_.persistent().roots(), pred);
}

GameObject* Engine::findWithTag(const std::string& tag) const {
    auto pred = [&](GameObject& o) { return o.tag == tag; };
    if (Scene* a = scenes_.active())
        if (auto* o = findIn(a->roots(), pred)) return o;
    return findIn(scenes_.persistent().roots(), pred);
}

// The test collects matches but returns false, which makes findIn() walk on to the end.
std::vector<GameObject*> Engine::findAllWithTag(const std::string& tag) const {
    std::vector<GameObject*> out;
    auto pred = [&](GameObject& o) {
        if (o.tag == tag) out.push_back(&o);
        return false;
    };
    if (Scene* a = scenes_.active()) findIn(a->roots(), pred);
    findIn(scenes_.persistent().roots(), pred);
    return out;
}

// Gathers the objects first and calls fn afterwards, so fn may create objects but does not get to
// see them. Unlike find(), it includes inactive objects and those awaiting destruction. The list
// holds raw pointers, so fn must not free an object.
void Engine::forEachLive(const std::function<void(GameObject&)>& fn) const {
    std::vector<GameObject*> all;
    auto collect = [&all](const std::vector<std::shared_ptr<GameObject>>& roots) {
        for (auto& r : roots) {
            std::vector<GameObject*> stack{r.get()};
            while (!stack.empty()) {
                GameObject* o = stack.back();
                stack.pop_back();
                all.push_back(o);
                auto& ch = o->children();
                for (auto it = ch.rbegin(); it != ch.rend(); ++it) stack.push_back(it->get());
            }
        }
    };
    if (Scene* a = scenes_.active()) collect(a->roots());
    collect(scenes_.persistent().roots());
    for (auto* o : all) fn(*o);
}

// A tagged camera wins even if it is persistent and an untagged one is in the active scene;
// failing that, the first one found is used. The cache accepts only a tagged camera, so an
// untagged fallback is searched for again on each call.
Camera* Engine::mainCamera() const {
    if (Camera* c = cameraCache_.get();
        c && c->owner() && c->owner()->activeInHierarchy() && c->owner()->tag == "MainCamera")
        return c;
    Camera* first = nullptr;
    Camera* tagged = nullptr;
    auto pred = [&](GameObject& o) {
        if (auto* c = o.getComponent<Camera>()) {
            if (!first) first = c;
            if (o.tag == "MainCamera") {
                tagged = c;
                return true;
            }
        }
        return false;
    };
    if (Scene* a = scenes_.active()) findIn(a->roots(), pred);
    if (!tagged) findIn(scenes_.persistent().roots(), pred);
    Camera* result = tagged ? tagged : first;
    cameraCache_ = Ref<Camera>(result);
    return result;
}

// ---- lifecycle ------------------------------------------------------------------

void Engine::wakeTree(GameObject& root) {
    // The order is fixed before any call runs. The flags let this be called on a partly awake
    // tree: awake is not repeated, and onEnable comes only where it is outstanding.
    std::vector<GameObject*> order;
    root.walk([&order](GameObject& o) { order.push_back(&o); });
    for (GameObject* o : order) {
        // Tested at each object's turn, since an earlier awake may have deactivated it or asked
        // for its destruction.
        if (!o->isLive() || !o->activeInHierarchy() || o->isDestroyRequested()) continue;
        // A copy, because awake may add components to the vector; the owner test passes over one
        // detached since.
        auto comps = o->components_;
        for (auto& c : comps) {
            if (c->owner() != o) continue;
            auto* b = c->asBehaviour();
            if (!b) {
                c->onOwnerActiveChanged(true);
                continue;
            }
            if (!b->awoken_) {
                // Set before the call, so a nested wake does not run awake a second time.
                b->awoken_ = true;
                b->awake();
            }
            // awake may have disabled the behaviour or deactivated its object, so both are read
            // again.
            if (b->enabled_ && !b->enableCalled_ && o->activeInHierarchy()) {
                b->enableCalled_ = true;
                b->onEnable();
            }
        }
    }
}

// The counterpart of wakeTree(). awoken_ stays set, so a later activation brings onEnable but no
// second awake. Disabled behaviours lose their sequences here as well.
void Engine::sleepTree(GameObject& root) {
    std::vector<GameObject*> order;
    // Only the objects that were active until now: stop at children that were inactive themselves.
    std::vector<GameObject*> stack{&root};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        order.push_back(o);
        auto& ch = o->children();
        for (auto it = ch.rbegin(); it != ch.rend(); ++it)
            if ((*it)->activeSelf()) stack.push_back(it->get());
    }
    for (GameObject* o : order) {
        auto comps = o->components_;
        for (auto& c : comps) {
            auto* b = c->asBehaviour();
            if (!b) {
                c->onOwnerActiveChanged(false);
                continue;
            }
            sequences_->stopAll(*b);
            if (b->enableCalled_) {
                b->enableCalled_ = false;
                b->onDisable();
            }
        }
    }
}

// On an inactive object no call is made; wakeTree() reads the field once the object becomes
// active. A behaviour enabled ahead of its turn in wakeTree() is woken here, and the flags keep
// that pass from repeating it.
void Engine::behaviourEnabledChanged(Behaviour& b, bool enabled) {
    GameObject* o = b.owner();
    if (!o || !o->activeInHierarchy()) return;
    if (enabled) {
        if (!b.awoken_) {
            b.awoken_ = true;
            b.awake();
        }
        // Read again because awake may have called setEnabled(false).
        if (b.enabled_ && !b.enableCalled_) {
            b.enableCalled_ = true;
            b.onEnable();
        }
    } else if (b.enableCalled_) {
        b.enableCalled_ = false;
        b.onDisable();
    }
}

// Makes the calls first, children before parents, while the tree is still attached, and then
// unhooks it from its parent or scene.
void Engine::destroyNow(GameObject& obj) {
    // Unhooking drops the list's reference, so this one keeps obj valid until the function ends.
    auto keep = obj.shared_from_this();
    std::vector<GameObject*> order;
    postOrder(obj, order);
    for (GameObject* o : order) {
        o->destroyRequested_ = true;
        auto comps = o->components_;
        for (auto& c : comps) {
            auto* b = c->asBehaviour();
            if (!b) continue;
            sequences_->stopAll(*b);
            if (b->enableCalled_) {
                b->enableCalled_ = false;
                b->onDisable();
            }
            if (b->awoken_) {
                // Cleared before the call, so onDestroy is not repeated and notify() passes the
                // behaviour over.
                b->awoken_ = false;
                b->onDestroy();
            }
            // Sequences a destroy call started must not outlive it.
            sequences_->stopAll(*b);
        }
    }
    if (GameObject* p = obj.parent()) {
        p->takeChild(&obj);
    } else if (Scene* s = obj.scene()) {
        auto& roots = s->roots_;
        auto it = std::find_if(roots.begin(), roots.end(), [&obj](auto& r) { return r.get() == &obj; });
        if (it != roots.end()) roots.erase(it);
    }
    // No longer live, so runDestroys() skips queue entries for other parts of this tree.
    obj.setLiveRecursive(nullptr, false);
    // `keep` releases the subtree here: components get their detach calls.
}

// Repeats until both queues stay empty, as an onDestroy may ask for more. Each queue is moved out
// before its pass, because a new request would otherwise grow the vector being walked.
void Engine::runDestroys() {
    while (!destroyQueue_.empty() || !removeQueue_.empty()) {
        auto queue = std::move(destroyQueue_);
        destroyQueue_.clear();
        for (auto& w : queue)
            if (auto o = w.lock(); o && o->isLive()) destroyNow(*o);
        auto removes = std::move(removeQueue_);
        removeQueue_.clear();
        for (auto& [obj, wc] : removes)
            if (auto c = wc.lock(); c && c->owner() == obj) obj->detachComponentNow(c.get());
    }
}

// ---- the frame ------------------------------------------------------------------

void Engine::collectBehaviours(std::vector<Behaviour*>& out) const {
    // Disabled behaviours are listed too, since one may be enabled before its turn comes; callers
    // test for that themselves.
    out.clear();
    auto collect = [&out](const std::vector<std::shared_ptr<GameObject>>& roots) {
        std::vector<GameObject*> stack;
        for (auto it = roots.rbegin(); it != roots.rend(); ++it) stack.push_back(it->get());
        while (!stack.empty()) {
            GameObject* o = stack.back();
            stack.pop_back();
            if (!o->activeSelf()) continue;
            for (auto& c : o->components())
                if (auto* b = c->asBehaviour()) out.push_back(b);
            auto& ch = o->children();
            for (auto it = ch.rbegin(); it != ch.rend(); ++it) stack.push_back(it->get());
        }
    };
    if (Scene* a = scenes_.active()) collect(a->roots());
    collect(scenes_.persistent().roots());
}

void Engine::forEachBehaviour(const std::function<void(Behaviour&)>& fn) {
    std::vector<Behaviour*> list;
    collectBehaviours(list);
    for (auto* b : list) fn(*b);
}

// The prefs are flushed after the notification, so values stored in response to it are included.
// Repeated calls do nothing until resume().
void Engine::suspend() {
    if (suspended_) return;
    suspended_ = true;
    audio_->pauseAll();
    notify({Notification::Kind::appSuspending, {}});
    prefs_->flush();
}

void Engine::resume() {
    if (!suspended_) return;
    suspended_ = false;
    audio_->resumeAll();
    notify({Notification::Kind::appResuming, {}});
}

// Empty or unchanged sizes are ignored. The new size is stored before the notification, so
// listeners that ask for it get the new one.
void Engine::setScreenSize(int w, int h) {
    if (w <= 0 || h <= 0 || (w == screenW_ && h == screenH_)) return;
    screenW_ = w;
    screenH_ = h;
    notify({Notification::Kind::screenResized, {}});
}

// Lists the awoken behaviours first, then tests each again at its turn. The pointers are weak
// because a listener that loads a scene outside a frame frees the old one's objects at once.
void Engine::notify(const Notification& n) {
    std::vector<std::weak_ptr<Component>> told;
    forEachLive([&told](GameObject& o) {
        for (auto& c : o.components())
            if (auto* b = c->asBehaviour(); b && b->hasAwoken()) told.push_back(c);
    });
    for (auto& w : told)
        if (auto c = w.lock())
            if (GameObject* o = c->owner(); o && o->isLive() && !o->isDestroyRequested()) {
                auto* b = c->asBehaviour();
                if (b->hasAwoken()) b->onNotification(n);
            }
}

// While inFrame_ is set, scene loads are only requested. An empty draw skips the drawing step.
void Engine::frame(float unscaledDt, const std::function<void()>& draw) {
    inFrame_ = true;
    auto& t = time_;
    const float dt = t.beginFrame(unscaledDt);
    // Passed on before any behaviour runs, since startSequence() can run a sequence up to its
    // first wait in any step.
    sequences_->setClock(t.time, t.frameCount);

    // 1 input
    input_.beginFrame();
    ui_->processPointer();

    // 2 start
    auto& list = scratch_;
    // Collected after the pointer step, so objects which that step creates are included; objects
    // created later wait for the next frame's list.
    collectBehaviours(list);
    const std::vector<Behaviour*> behaviours = list; // stable for this frame
    for (auto* b : behaviours)
        if (!b->started_ && b->awoken_ && b->isActiveAndEnabled()) {
            b->started_ = true;
            b->start();
        }

    auto each = [&behaviours](void (Behaviour::*fn)()) {
        // Tested before each call, so a behaviour that an earlier one switched off is passed over.
        for (auto* b : behaviours)
            if (b->started_ && b->isActiveAndEnabled()) (b->*fn)();
    };

    // 3 physics
    for (int steps = t.takeFixedSteps(); steps > 0; --steps) {
        // fixedUpdate() and the world step see the fixed step as deltaTime; the frame's own value
        // is put back after each step.
        t.deltaTime = t.fixedDeltaTime;
        each(&Behaviour::fixedUpdate);
        physics_->step(t.fixedDeltaTime);
        t.deltaTime = dt;
    }

    // 4 update
    each(&Behaviour::update);

    // 5 downloads, sequences, then tweens
    http_->poll();
    // Comes after the poll, so a sequence waiting for a download can go on in the same frame, and
    // before the tweens, so one that it starts is there when they advance.
    sequences_->resumeReady(t.time, t.frameCount);
    tweens_->advance(dt);

    // 6 late update
    each(&Behaviour::lateUpdate);

    // 7 drawing
    if (draw) draw();

    // 8 destroys, then a requested scene load
    runDestroys();
    // Still set during the destroys, so a loadScene() from an onDestroy became a request, which is
    // carried out next.
    inFrame_ = false;
    runRequestedLoads();
    // Counted last, so the awake calls of a scene loaded just above still run under this frame's
    // number.
    ++t.frameCount;
}

} // namespace ld
