// Component: a part attached to a scene object (a sprite, a trigger area, a behaviour...).
// The object owns its components; a component lives exactly as long as it stays attached.
// Every concrete component declares LD_COMPONENT(Type) so that template copies can
// duplicate it with its copy constructor (fields are copied; engine state is not).
#pragma once

#include <memory>
#include <string>

namespace ld {

class GameObject;
class Behaviour;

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

    // Engine hooks for non-behaviour components; behaviours use the calls of Behaviour.
    virtual void onAttach() {}
    virtual void onDetach() {}
    // Called when the owner's active-in-hierarchy state changes.
    virtual void onOwnerActiveChanged(bool /*active*/) {}

private:
    friend class GameObject;
    GameObject* owner_ = nullptr;
};

} // namespace ld

#define LD_COMPONENT(T)                                                                           \
public:                                                                                            \
    std::shared_ptr<::ld::Component> clone() const override { return std::make_shared<T>(*this); } \
    const char* typeName() const override { return #T; }
