// Component: a part attached to a scene object (a sprite, a trigger area, a behaviour...).
// The object owns its components; a component lives exactly as long as it stays attached.
// Every concrete component declares LD_COMPONENT(Type) so that template copies can
// duplicate it with its copy constructor (fields are copied; engine state is not).
#pragma once

#include <memory>
#include <string>
#include <type_traits>

namespace ld {

class GameObject;
class Behaviour;
class TriggerArea;

class Component : public std::enable_shared_from_this<Component> {
public:
    Component() = default;
    // Copies carry the fields of the original but none of its attachment.
    Component(const Component&) : std::enable_shared_from_this<Component>() {}
    Component& operator=(const Component&) = delete;
    virtual ~Component() = default;

    // The object this component is attached to; valid for the component's whole life.
    GameObject& gameObject() const { return *owner_; }
    GameObject* owner() const { return owner_; }

    virtual std::shared_ptr<Component> clone() const = 0;
    // This component as a behaviour, or null; cheaper than a dynamic_cast in the frame loop.
    virtual Behaviour* asBehaviour() { return nullptr; }
    virtual const char* typeName() const = 0;
    // One address per concrete component type (LD_COMPONENT's typeKey()): matching an
    // exact type costs a pointer comparison, where type_info may compare names.
    virtual const void* typeKey() const = 0;
    // True for a behaviour class that overrides onTriggerEnter, onTriggerStay or
    // onTriggerLeave (decided by its type, so whether it is enabled does not matter).
    // The physics world pairs only areas whose object has such a component.
    virtual bool answersTriggerReports() const { return false; }

    // Engine hooks for non-behaviour components; behaviours use the calls of Behaviour.
    virtual void onAttach() {}
    virtual void onDetach() {}
    // Called when the owner's active-in-hierarchy state changes.
    virtual void onOwnerActiveChanged(bool /*active*/) {}

private:
    friend class GameObject;
    GameObject* owner_ = nullptr;
};

namespace detail {
// Whether T or a class between it and Behaviour overrides a trigger handler: taking the
// address of an inherited member names the class that declares it.
template <class T> constexpr bool answersTriggerReports() {
    if constexpr (std::is_base_of_v<Behaviour, T>) {
        static_assert(requires { &T::onTriggerEnter; &T::onTriggerStay; &T::onTriggerLeave; },
                      "trigger handlers are public overrides");
        using Base = void (Behaviour::*)(TriggerArea&);
        return !std::is_same_v<decltype(&T::onTriggerEnter), Base> || !std::is_same_v<decltype(&T::onTriggerStay), Base> ||
               !std::is_same_v<decltype(&T::onTriggerLeave), Base>;
    } else {
        return false;
    }
}
} // namespace detail

} // namespace ld

#define LD_COMPONENT(T)                                                                           \
public:                                                                                            \
    std::shared_ptr<::ld::Component> clone() const override { return std::make_shared<T>(*this); } \
    const char* typeName() const override { return #T; }                                           \
    static const void* staticTypeKey() {                                                           \
        static const char key = 0;                                                                 \
        return &key;                                                                               \
    }                                                                                              \
    const void* typeKey() const override { return staticTypeKey(); }                               \
    bool answersTriggerReports() const override { return ::ld::detail::answersTriggerReports<T>(); }
