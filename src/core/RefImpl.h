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

} // namespace ld
