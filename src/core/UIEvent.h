// UIEvent: an ordered list of listeners, the click of a button or the value change of a
// scroll view. invoke() calls a copy of the list, so a listener may add or remove
// listeners (the change counts from the next invoke) or destroy the object it sits on.
#pragma once

#include <functional>
#include <utility>
#include <vector>

namespace ld {

template <class... Args> class UIEvent {
public:
    using Listener = std::function<void(Args...)>;

    // Appends a listener; an empty function is ignored.
    void addListener(Listener fn) {
        if (fn) listeners_.push_back(std::move(fn));
    }
    void removeAllListeners() { listeners_.clear(); }
    int listenerCount() const { return static_cast<int>(listeners_.size()); }

    // Calls every listener in the order they were added.
    void invoke(Args... args) const {
        const auto snapshot = listeners_;
        for (const auto& fn : snapshot) fn(args...);
    }

private:
    std::vector<Listener> listeners_;
};

} // namespace ld
