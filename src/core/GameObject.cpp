/*
 * Holds the object tree at run time: parents own their children through shared pointers, a scene
 * owns its roots, and each object keeps a local transform from which world values are worked out
 * by climbing the parents. Changes of activity and parent compare the effective active state
 * before and after, and hand a real change to the engine, which wakes or puts to sleep the
 * subtree. Components go through attach and detach steps that pair awake with onDestroy and
 * onEnable with onDisable. Copying builds a separate tree first, then redirects its inner
 * references, and only then tells the components they are attached.
 */
#include "core/GameObject.h"

#include "core/Behaviour.h"
#include "core/Engine.h"
#include "core/Scene.h"
#include "core/SequenceScheduler.h"

#include <algorithm>
#include <atomic>
#include <unordered_map>

namespace ld {

// ---- template copies: redirecting internal references -----------------------------
//
// A copy is made in two passes. The first copies objects and components (components by
// their copy constructors); every Ref copied on the way reports where it lives and what it
// pointed at. The second pass redirects the Refs whose old target was part of the
// template to the matching object or component of the copy.

namespace detail {
struct CloneContext {
    struct Target {
        std::shared_ptr<void> owner;
        void* address;
    };
    // Old addresses (objects, and components by their Component and most-derived
    // addresses) to the matching parts of the copy.
    std::unordered_map<const void*, Target> targets;
    // One copied Ref: where the new Ref lives, what it still points at, and the function that
    // knows its type and can repoint it.
    struct Fixup {
        void* ref;
        const void* oldTarget;
        RebindFn rebind;
    };
    std::vector<Fixup> fixups;
};
// Null except while deepCopy copies a tree, so Refs copied at other times record nothing. It is
// one plain global, so copies must not run on two threads at once.
CloneContext* gCloneContext = nullptr;

void noteRefCopy(void* ref, const void* oldTarget, RebindFn rebind) {
    if (gCloneContext && oldTarget) gCloneContext->fixups.push_back({ref, oldTarget, rebind});
}
} // namespace detail

struct CloneMaps {
    detail::CloneContext ctx;
};

namespace {
// Ids start at 1 and a copy gets a new one, since it is built through the constructor.
std::uint64_t nextId() {
    static std::atomic<std::uint64_t> counter{0};
    return ++counter;
}
} // namespace

GameObject::GameObject(std::string n) : name(std::move(n)), id_(nextId()) {}

// Calls only onDetach; onDisable and onDestroy belong to the engine's destroy step or to
// detachComponentNow.
GameObject::~GameObject() {
    // Children go first; components are detached in reverse order of attachment.
    children_.clear();
    for (auto it = components_.rbegin(); it != components_.rend(); ++it) {
        (*it)->onDetach();
        (*it)->owner_ = nullptr;
    }
}

// ---- activity ---------------------------------------------------------------------

bool GameObject::activeInHierarchy() const {
    for (const GameObject* o = this; o; o = o->parent_)
        if (!o->activeSelf_) return false;
    return true;
}

void GameObject::setActive(bool active) {
    if (activeSelf_ == active) return;
    // Under an inactive parent both values are false, so only the object's own flag changes and
    // nobody is told; the flag takes effect when the parent is activated.
    bool before = activeInHierarchy();
    activeSelf_ = active;
    bool after = activeInHierarchy();
    if (before != after) notifyActiveChanged(after);
}

void GameObject::notifyActiveChanged(bool nowActive) {
    if (live_) {
        if (auto* e = Engine::currentOrNull()) {
            if (nowActive)
                e->wakeTree(*this);
            else
                e->sleepTree(*this);
            return;
        }
    }
    // Not live: only plain components care (a template's audio source, say).
    walk([nowActive](GameObject& o) {
        for (auto& c : o.components_) c->onOwnerActiveChanged(nowActive);
    });
}

// ---- tree -------------------------------------------------------------------------

GameObject* GameObject::child(int i) const {
    if (i < 0 || i >= childCount()) return nullptr;
    return children_[static_cast<size_t>(i)].get();
}

GameObject* GameObject::findChild(const std::string& childName) const {
    for (auto& c : children_)
        if (c->name == childName) return c.get();
    return nullptr;
}

bool GameObject::isDescendantOf(const GameObject* ancestor) const {
    for (const GameObject* o = parent_; o; o = o->parent_)
        if (o == ancestor) return true;
    return false;
}

void GameObject::walk(const std::function<void(GameObject&)>& fn) {
    fn(*this);
    // Copy: fn may change the children.
    auto kids = children_;
    // The copied list also shares ownership, so a child that fn removes stays alive until its own
    // visit is over.
    for (auto& c : kids) c->walk(fn);
}

// An index out of range appends: with 2 children, both -1 and 5 become 2. The caller must already
// have taken c out of its old list, and scene and live marks are left to the caller.
void GameObject::insertChild(std::shared_ptr<GameObject> c, int index) {
    c->parent_ = this;
    int n = childCount();
    if (index < 0 || index > n) index = n;
    children_.insert(children_.begin() + index, std::move(c));
}

// The returned pointer may be the last owner, so dropping it destroys the child. Null means c was
// not a child here.
std::shared_ptr<GameObject> GameObject::takeChild(GameObject* c) {
    auto it = std::find_if(children_.begin(), children_.end(), [c](auto& p) { return p.get() == c; });
    if (it == children_.end()) return nullptr;
    auto sp = *it;
    children_.erase(it);
    sp->parent_ = nullptr;
    return sp;
}

void GameObject::setParent(GameObject* newParent, bool keepWorld) {
    if (newParent == parent_ && newParent != nullptr) {
        setAsLastSibling();
        return;
    }
    // Moving an object under itself or its own descendant would form a cycle, and every climb to
    // the root would then never end.
    if (newParent == this || (newParent && newParent->isDescendantOf(this))) return;
    if (!newParent && !parent_) return;          // already a root
    if (!newParent && !scene_) return;           // a template child has no scene to become a root of

    // World values are read before the move, while the old parent chain still defines them.
    Vec3 wp = position();
    Quat wr = rotation();
    Vec3 ws = lossyScale();
    bool wasActive = activeInHierarchy();

    // Keeps the object alive between leaving the old list and entering the new one.
    std::shared_ptr<GameObject> self;
    Scene* sc = scene_;
    if (parent_) {
        self = parent_->takeChild(this);
    } else if (sc) {
        auto& roots = sc->roots_;
        auto it = std::find_if(roots.begin(), roots.end(), [this](auto& p) { return p.get() == this; });
        if (it != roots.end()) {
            self = *it;
            roots.erase(it);
        }
    }
    // Reached when no searched list held the object, as with the root of a template, which has no
    // scene.
    if (!self) self = shared_from_this();

    if (newParent) {
        newParent->insertChild(self, -1);
        if (newParent->scene_ != scene_ || newParent->live_ != live_)
            setLiveRecursive(newParent->scene_, newParent->live_);
    } else if (sc) {
        sc->roots_.push_back(self);
    }

    if (keepWorld) {
        if (parent_) {
            Quat pr = parent_->rotation();
            Vec3 ps = parent_->lossyScale();
            // World rotation is parent times local, so local is the parent's inverse times world.
            // Without keepWorld the local values stay and the world placement changes instead.
            localRotation_ = (pr.inverse() * wr).normalized();
            localScale_ = divSafe(ws, ps);
        } else {
            localRotation_ = wr;
            localScale_ = ws;
        }
        setPosition(wp);
    }

    bool nowActive = activeInHierarchy();
    // Told last, so callbacks see the finished tree and transform.
    if (wasActive != nowActive) notifyActiveChanged(nowActive);
}

// Only sets the marks through the subtree; it calls no component.
void GameObject::setLiveRecursive(Scene* sc, bool live) {
    scene_ = sc;
    live_ = live;
    for (auto& c : children_) c->setLiveRecursive(sc, live);
}

// Gives 0 also for an object that is in no list.
int GameObject::siblingIndex() const {
    const auto* list = parent_ ? &parent_->children_ : (scene_ ? &scene_->roots_ : nullptr);
    if (!list) return 0;
    for (size_t i = 0; i < list->size(); ++i)
        if ((*list)[i].get() == this) return static_cast<int>(i);
    return 0;
}

void GameObject::setSiblingIndex(int index) {
    auto* list = parent_ ? &parent_->children_ : (scene_ ? &scene_->roots_ : nullptr);
    if (!list) return;
    auto it = std::find_if(list->begin(), list->end(), [this](auto& p) { return p.get() == this; });
    if (it == list->end()) return;
    auto self = *it;
    list->erase(it);
    int n = static_cast<int>(list->size());
    // The index counts positions after removal: in A, B, C, moving A to 2 gives B, C, A.
    index = std::clamp(index, 0, n);
    list->insert(list->begin() + index, self);
}

void GameObject::setAsLastSibling() {
    auto* list = parent_ ? &parent_->children_ : (scene_ ? &scene_->roots_ : nullptr);
    // The size still counts this object, so with 3 siblings 3 is passed and clamped to 2, the last
    // place.
    setSiblingIndex(list ? static_cast<int>(list->size()) : 0);
}

// ---- transform --------------------------------------------------------------------

Vec3 GameObject::position() const {
    if (!parent_) return localPosition_;
    return parent_->transformPoint(localPosition_);
}

void GameObject::setPosition(Vec3 world) {
    localPosition_ = parent_ ? parent_->inverseTransformPoint(world) : world;
}

Quat GameObject::rotation() const {
    if (!parent_) return localRotation_;
    return parent_->rotation() * localRotation_;
}

void GameObject::setRotation(Quat world) {
    world = world.normalized();
    localRotation_ = parent_ ? (parent_->rotation().inverse() * world).normalized() : world;
}

// Multiplies scales axis by axis and ignores rotations, so under a rotated parent with uneven
// scale it is only an approximation.
Vec3 GameObject::lossyScale() const {
    if (!parent_) return localScale_;
    return mul(parent_->lossyScale(), localScale_);
}

// Scale, then rotation, then translation, level by level up to the root. Unrotated, with scale 2
// and position (10, 0, 0), the point (1, 0, 0) becomes (12, 0, 0).
Vec3 GameObject::transformPoint(Vec3 local) const {
    Vec3 p = localRotation_.rotate(mul(localScale_, local)) + localPosition_;
    return parent_ ? parent_->transformPoint(p) : p;
}

// Undoes transformPoint in the opposite order, outermost parent first: (12, 0, 0) less (10, 0, 0),
// divided by 2, is (1, 0, 0) again.
Vec3 GameObject::inverseTransformPoint(Vec3 world) const {
    Vec3 p = parent_ ? parent_->inverseTransformPoint(world) : world;
    return divSafe(localRotation_.inverse().rotate(p - localPosition_), localScale_);
}

// ---- components -------------------------------------------------------------------

void GameObject::attach(std::shared_ptr<Component> c) {
    c->owner_ = this;
    components_.push_back(c);
    if (c->answersTriggerReports()) ++triggerListeners_;
    c->onAttach();
    if (!live_) return;
    auto* b = c->asBehaviour();
    auto* e = Engine::currentOrNull();
    // While a scene is being built, or under an inactive parent, awake is left for a later
    // wakeTree.
    if (b && e && !e->isBuildingScene() && activeInHierarchy()) {
        b->awoken_ = true;
        b->awake();
        // Checked afresh because awake may have disabled or detached the behaviour, deactivated
        // the object, or already led to onEnable.
        if (b->enabled_ && b->owner_ && activeInHierarchy() && !b->enableCalled_) {
            b->enableCalled_ = true;
            b->onEnable();
        }
    }
}

void GameObject::removeComponent(Component* c) {
    auto* e = Engine::currentOrNull();
    if (live_ && e) {
        // On a live object removal is deferred, so code now running in the component can finish.
        // The weak pointer lets the component vanish before the queue is handled; a behaviour is
        // disabled at once.
        e->removeQueue_.push_back({this, c->weak_from_this()});
        if (auto* b = c->asBehaviour()) b->setEnabled(false);
        return;
    }
    detachComponentNow(c);
}

void GameObject::detachComponentNow(Component* c) {
    auto it = std::find_if(components_.begin(), components_.end(), [c](auto& p) { return p.get() == c; });
    if (it == components_.end()) return;
    // Keeps the component alive through the callbacks below, as the list may have been its last
    // owner.
    auto keep = *it;
    components_.erase(it);
    if (keep->answersTriggerReports()) --triggerListeners_;
    if (auto* b = c->asBehaviour()) {
        if (b->enableCalled_) {
            // Cleared before the call, so a nested disable cannot run onDisable twice.
            b->enableCalled_ = false;
            b->onDisable();
        }
        if (auto* e = Engine::currentOrNull()) e->sequences().stopAll(*b);
        // A behaviour that was never woken gets no onDestroy.
        if (b->awoken_) b->onDestroy();
    }
    keep->onDetach();
    keep->owner_ = nullptr;
}

// ---- copies -----------------------------------------------------------------------

std::shared_ptr<GameObject> GameObject::copyTree(CloneMaps& maps) const {
    auto o = std::make_shared<GameObject>(name);
    o->tag = tag;
    o->activeSelf_ = activeSelf_;
    o->localPosition_ = localPosition_;
    o->localRotation_ = localRotation_;
    o->localScale_ = localScale_;
    maps.ctx.targets[this] = {o, o.get()};
    for (auto& c : components_) {
        auto nc = c->clone();
        maps.ctx.targets[static_cast<const void*>(c.get())] = {nc, nc.get()};
        // A Ref may have recorded either address, and with multiple inheritance the two can
        // differ. Where they are equal this rewrites the same entry.
        maps.ctx.targets[dynamic_cast<const void*>(c.get())] = {nc, dynamic_cast<void*>(nc.get())};
        // The owner is set directly instead of through attach, because onAttach must wait until
        // references have been redirected.
        nc->owner_ = o.get();
        o->components_.push_back(nc);
        if (nc->answersTriggerReports()) ++o->triggerListeners_;
    }
    for (auto& ch : children_) {
        auto cc = ch->copyTree(maps);
        o->insertChild(cc, -1);
    }
    return o;
}

std::shared_ptr<GameObject> GameObject::deepCopy() const {
    CloneMaps maps;
    // Saved and put back, also on an exception, so a copy started inside another records into its
    // own context and no pointer to this local one is left behind.
    auto* previous = detail::gCloneContext;
    detail::gCloneContext = &maps.ctx;
    std::shared_ptr<GameObject> copy;
    try {
        copy = copyTree(maps);
    } catch (...) {
        detail::gCloneContext = previous;
        throw;
    }
    detail::gCloneContext = previous;
    // A Ref to a child of the template now points at the copied child; one to an object outside
    // the template has no entry and keeps its target.
    for (auto& f : maps.ctx.fixups)
        if (auto it = maps.ctx.targets.find(f.oldTarget); it != maps.ctx.targets.end())
            f.rebind(f.ref, it->second.owner, it->second.address);
    // Components learn they are attached once the whole copy exists.
    copy->walk([](GameObject& g) {
        for (auto& c : g.components_) c->onAttach();
    });
    return copy;
}

} // namespace ld
