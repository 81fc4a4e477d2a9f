// Singleton<T>: keeps one object of T registered, optionally alive across scene loads.
// With isPersistant set, the first object registers itself and survives scene loads;
// every later copy (a scene that carries the same object again) destroys itself.
// Without it, each new object replaces the registration.
//
// The registration is a weak reference: once the registered object is gone it reads as
// empty, so a later object registers instead of finding a dangling one.
#pragma once

#include "core/Behaviour.h"
#include "core/Engine.h"
#include "core/GameObject.h"

namespace ld {

template <class T> class Singleton : public Behaviour {
public:
    bool isPersistant = false;

    static T* instance() { return instance_.get(); }

    void awake() override { onCreate(); }

protected:
    // The creation step; a derived class may extend it.
    virtual void onCreate() {
        T* self = static_cast<T*>(this);
        if (isPersistant) {
            if (instance_ && instance_.get() != self) {
                Engine::current().destroy(&gameObject());
            } else {
                instance_ = Ref<T>(self);
                Engine::current().markPersistent(&gameObject());
            }
        } else {
            instance_ = Ref<T>(self);
        }
    }

private:
    static inline Ref<T> instance_;
};

} // namespace ld
