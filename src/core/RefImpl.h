// Out-of-line parts of Ref<T>; included by GameObject.h once the types are complete.
#pragma once

#include "core/Ref.h"

namespace ld {

template <class T> Ref<T>::Ref(T* raw) {
    if (!raw) return;
    if constexpr (std::is_same_v<T, GameObject>) {
        p_ = raw->weak_from_this();
    } else {
        p_ = std::dynamic_pointer_cast<T>(static_cast<Component*>(raw)->weak_from_this().lock());
    }
}

template <class T> T* Ref<T>::get() const {
    // The owner keeps the target alive; the temporary lock only tests it.
    return p_.lock().get();
}

template <class T>
void Ref<T>::rebind(void* self, const std::shared_ptr<GameObject>& obj, const std::shared_ptr<Component>& comp) {
    auto* r = static_cast<Ref*>(self);
    if constexpr (std::is_same_v<T, GameObject>) {
        if (obj) r->p_ = obj;
    } else if constexpr (std::is_base_of_v<Component, T>) {
        if (comp) r->p_ = std::dynamic_pointer_cast<T>(comp);
    }
}

} // namespace ld
