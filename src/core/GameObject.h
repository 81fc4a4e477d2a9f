// GameObject: a node of the object tree, with a name, a tag, an active flag, a transform
// and components. Objects are owned by their parent (or, at the top, by their scene);
// templates are objects owned by the resource registry or a scene, never live.
//
// Transform: local position, rotation (unit quaternion) and scale relative to the
// parent; world values are derived on demand (parent rotation and scale applied to
// the local position, rotations multiplied, scales multiplied component-wise).
//
// Tree changes and activity changes may be made at any time by behaviours; the engine
// never walks the live tree while changing it (it walks snapshots), and destruction is
// deferred to the end of the frame (see Engine.h).
#pragma once

#include "core/Component.h"
#include "core/Math.h"
#include "core/Ref.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace ld {

class Scene;
class Behaviour;

class GameObject : public std::enable_shared_from_this<GameObject> {
public:
    explicit GameObject(std::string name = "GameObject");
    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    std::string name;
    std::string tag = "Untagged";

    // ---- activity --------------------------------------------------------------
    bool activeSelf() const { return activeSelf_; }
    // True when this object and all its ancestors are active.
    bool activeInHierarchy() const;
    // Behaviours below get their enable/disable calls; deactivation also stops their sequences.
    void setActive(bool active);

    // ---- tree ------------------------------------------------------------------
    GameObject* parent() const { return parent_; }
    int childCount() const { return static_cast<int>(children_.size()); }
    // Child i, or nullptr when i is out of range.
    GameObject* child(int i) const;
    const std::vector<std::shared_ptr<GameObject>>& children() const { return children_; }
    // First direct child with that name, or nullptr.
    GameObject* findChild(const std::string& childName) const;
    // Re-parents this object as the last child of newParent (nullptr: a root of its scene).
    // With keepWorld the world position, rotation and scale stay as they were.
    void setParent(GameObject* newParent, bool keepWorld = true);
    int siblingIndex() const;
    void setSiblingIndex(int index);
    void setAsFirstSibling() { setSiblingIndex(0); }
    void setAsLastSibling();
    bool isDescendantOf(const GameObject* ancestor) const;
    // Depth-first pre-order walk of this object and everything below it.
    void walk(const std::function<void(GameObject&)>& fn);

    // ---- transform -------------------------------------------------------------
    Vec3 localPosition() const { return localPosition_; }
    void setLocalPosition(Vec3 p) { localPosition_ = p; }
    Quat localRotation() const { return localRotation_; }
    void setLocalRotation(Quat q) { localRotation_ = q.normalized(); }
    Vec3 localScale() const { return localScale_; }
    void setLocalScale(Vec3 s) { localScale_ = s; }
    Vec3 localEulerAngles() const { return localRotation_.eulerAngles(); }
    void setLocalEulerAngles(Vec3 deg) { localRotation_ = Quat::euler(deg); }

    Vec3 position() const;
    void setPosition(Vec3 world);
    Quat rotation() const;
    void setRotation(Quat world);
    Vec3 eulerAngles() const { return rotation().eulerAngles(); }
    void setEulerAngles(Vec3 deg) { setRotation(Quat::euler(deg)); }
    // World scale as the product of the scales up the chain.
    Vec3 lossyScale() const;
    Vec3 transformPoint(Vec3 local) const;
    Vec3 inverseTransformPoint(Vec3 world) const;

    // ---- components ------------------------------------------------------------
    template <class T, class... A> T* addComponent(A&&... args) {
        auto c = std::make_shared<T>(std::forward<A>(args)...);
        T* raw = c.get();
        attach(std::move(c));
        return raw;
    }
    // A final component type is matched by its exact type (Component::typeKey), which is
    // far cheaper than a dynamic_cast walking class hierarchies (the UI asks every root
    // for its canvas each frame, and a level has many roots).
    template <class T> T* getComponent() const {
        for (auto& c : components_)
            if (auto* t = cast<T>(c.get())) return t;
        return nullptr;
    }
    template <class T> std::vector<T*> getComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto* t = cast<T>(c.get())) out.push_back(t);
        return out;
    }
    // This object first, then its descendants in tree order.
    template <class T> T* getComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy()) return nullptr;
        if (auto* t = getComponent<T>()) return t;
        for (auto& ch : children_)
            if (auto* t = ch->getComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    const std::vector<std::shared_ptr<Component>>& components() const { return components_; }
    // Detaches the component at the end of the frame (at once on a template).
    void removeComponent(Component* c);
    // Whether a component attached now answers trigger reports (Component.h); the
    // physics world pairs this object's areas with quiet ones only then.
    bool answersTriggerReports() const { return triggerListeners_ > 0; }

    // ---- engine state ----------------------------------------------------------
    // Unique for the life of the process; copies get new ids.
    std::uint64_t id() const { return id_; }
    // Part of a loaded scene (or of the objects that survive scene changes).
    bool isLive() const { return live_; }
    // Destroy was requested; the object goes at the end of the frame.
    bool isDestroyRequested() const { return destroyRequested_; }
    // Marked to survive scene changes (only meaningful on a root).
    bool isPersistent() const { return persistent_; }
    Scene* scene() const { return scene_; }

    // Deep copy of this object, its components and its children, not yet in any tree.
    // Refs that point inside the copied subtree are redirected to the copy.
    std::shared_ptr<GameObject> deepCopy() const;

private:
    template <class T> static T* cast(Component* c) {
        if constexpr (std::is_final_v<T>)
            return c->typeKey() == T::staticTypeKey() ? static_cast<T*>(c) : nullptr;
        else
            return dynamic_cast<T*>(c);
    }

    friend class Engine;
    friend class Scene;
    friend class Behaviour;
    void attach(std::shared_ptr<Component> c);
    void detachComponentNow(Component* c);
    void insertChild(std::shared_ptr<GameObject> child, int index);
    std::shared_ptr<GameObject> takeChild(GameObject* child);
    void setLiveRecursive(Scene* scene, bool live);
    void notifyActiveChanged(bool nowActive);
    std::shared_ptr<GameObject> copyTree(struct CloneMaps& maps) const;

    bool activeSelf_ = true;
    GameObject* parent_ = nullptr;
    std::vector<std::shared_ptr<GameObject>> children_;
    std::vector<std::shared_ptr<Component>> components_;
    Vec3 localPosition_{};
    Quat localRotation_{};
    Vec3 localScale_{1, 1, 1};
    std::uint64_t id_ = 0;
    bool live_ = false;
    bool destroyRequested_ = false;
    bool persistent_ = false;
    int triggerListeners_ = 0; // components answering trigger reports
    Scene* scene_ = nullptr;
};

} // namespace ld

#include "core/RefImpl.h"
