/*
 * Reads the in-memory store: an absent key and a key holding the other type both give the default,
 * and reading never inserts a key.
 */
#include "core/Preferences.h"

namespace ld {

std::int32_t MemoryPreferences::getInt(const std::string& key) const {
    auto it = values_.find(key);
    if (it == values_.end()) return 0;
    if (auto* v = std::get_if<std::int32_t>(&it->second)) return *v;
    return 0;
}

std::string MemoryPreferences::getString(const std::string& key) const {
    auto it = values_.find(key);
    if (it == values_.end()) return {};
    if (auto* v = std::get_if<std::string>(&it->second)) return *v;
    return {};
}

std::vector<std::pair<std::string, PreferencesStore::Value>> MemoryPreferences::all() const {
    // The map's own iteration order provides the sorting.
    return {values_.begin(), values_.end()};
}

} // namespace ld
