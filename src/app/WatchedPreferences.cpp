/*
 * Forwards preference writes to the wrapped store after telling the listener, so during the
 * callback that store still holds the old value.
 */
#include "app/WatchedPreferences.h"

namespace ld {

void WatchedPreferences::setInt(const std::string& key, std::int32_t value) {
    if (listener_) {
        // The listener gets a pointer to this local, valid only until the call returns.
        const Value v = value;
        listener_(key, &v);
    }
    inner_.setInt(key, value);
}

void WatchedPreferences::setString(const std::string& key, const std::string& value) {
    if (listener_) {
        const Value v = value;
        listener_(key, &v);
    }
    inner_.setString(key, value);
}

void WatchedPreferences::deleteKey(const std::string& key) {
    if (listener_) listener_(key, nullptr);
    inner_.deleteKey(key);
}

} // namespace ld
