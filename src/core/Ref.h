// Ref<T>: a reference to a scene object or a component that outlives its target.
// It never keeps the target alive; get() returns nullptr once the target is gone
// (destroyed at the end of a frame, or unloaded with its scene). Hold a Ref in any
// field that lives across frames; never keep a raw pointer past the current call.
//
// When a template is copied, the copy's Refs that point into the template are
// redirected to the matching parts of the copy (as a copied prefab's internal
// references are), while Refs to anything outside the template stay as they are.
#pragma once

#include <memory>
#include <type_traits>

namespace ld {

class GameObject;
class Component;

namespace detail {
// Set only while a template copy is being made; see GameObject.cpp.
struct CloneContext;
extern CloneContext* gCloneContext;
// Points `ref` at `address`, an object kept alive by `owner` (the aliasing form, so the
// target's type need not be complete where the Ref is copied).
using RebindFn = void (*)(void* ref, const std::shared_ptr<void>& owner, void* address);
void noteRefCopy(void* ref, const void* oldTarget, RebindFn rebind);
} // namespace detail

template <class T> class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(const std::shared_ptr<T>& p) : p_(p) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const std::shared_ptr<U>& p) : p_(std::shared_ptr<T>(p)) {}
    // A raw pointer to a live object or component; it must be owned by the engine.
    Ref(T* raw);

    Ref(const Ref& o) : p_(o.p_) { noteCopy(); }
    Ref& operator=(const Ref& o) {
        p_ = o.p_;
        noteCopy();
        return *this;
    }
    Ref(Ref&&) noexcept = default;
    Ref& operator=(Ref&&) noexcept = default;

    T* get() const;
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* o) const { return get() == o; }
    void reset() { p_.reset(); }

    std::shared_ptr<T> lock() const { return p_.lock(); }

private:
    void noteCopy() {
        if (detail::gCloneContext && !p_.expired()) {
            const void* target = nullptr;
            if (auto s = p_.lock()) target = static_cast<const void*>(s.get());
            detail::noteRefCopy(this, target, &Ref::rebind);
        }
    }
    static void rebind(void* self, const std::shared_ptr<void>& owner, void* address) {
        static_cast<Ref*>(self)->p_ = std::shared_ptr<T>(owner, static_cast<T*>(address));
    }
    std::weak_ptr<T> p_;
};

} // namespace ld
