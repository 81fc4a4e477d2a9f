#include "progress/Keys.h"

#include "core/Preferences.h"

namespace ld {
namespace keys {

namespace {
std::string join(std::string_view a, std::string_view b, std::string_view c = {}) {
    std::string s;
    s.reserve(a.size() + b.size() + c.size());
    s.append(a).append(b).append(c);
    return s;
}
} // namespace

std::string fish(std::string_view fishName) { return std::string(fishName); }
std::string fishCount(std::string_view sceneName) { return join("fishCount_", sceneName); }
std::string objectCount(std::string_view sceneName) { return join("objectCount_", sceneName); }
std::string levelDone(int levelNumber) { return join("GamePlay", std::to_string(levelNumber)); }
std::string miniGame(std::string_view sceneName) { return join(sceneName, "_Mini"); }
std::string aquariumBought(std::string_view itemName) { return join("aquarium_", itemName, "_bought"); }
std::string aquariumPlaced(std::string_view itemName) { return join("aquarium_", itemName, "_item"); }
std::string aquariumKey(std::string_view placedObjectName) { return join("aquarium_", placedObjectName); }

} // namespace keys

std::int32_t toggledSettingValue(const PreferencesStore& store, std::string_view key) {
    const std::string k(key);
    return store.hasKey(k) && store.getInt(k) != 1 ? 1 : 0;
}

std::int32_t toggleSetting(PreferencesStore& store, std::string_view key) {
    const std::int32_t value = toggledSettingValue(store, key);
    store.setInt(std::string(key), value);
    return value;
}

} // namespace ld
