/*
 * Builds preferences keys from fixed prefixes and suffixes and, in the other direction, recognizes
 * a key's text and returns the kind and range of value that belongs under it. The two directions
 * depend on each other: a prefix or suffix changed in a builder must change in valueForm too, or
 * the new key gets no form. The key functions work on their arguments alone; the two toggle
 * functions at the end use the store passed to them.
 */
#include "progress/Keys.h"

#include "core/Preferences.h"

#include <algorithm>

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
// The number is not checked: 2 gives "GamePlay2", while 5 gives "GamePlay5", for which valueForm
// has no form.
std::string levelDone(int levelNumber) { return join("GamePlay", std::to_string(levelNumber)); }
std::string miniGame(std::string_view sceneName) { return join(sceneName, "_Mini"); }
std::string aquariumBought(std::string_view itemName) { return join("aquarium_", itemName, "_bought"); }
std::string aquariumPlaced(std::string_view itemName) { return join("aquarium_", itemName, "_item"); }
std::string aquariumKey(std::string_view placedObjectName) { return join("aquarium_", placedObjectName); }

namespace {

bool startsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }
// The size test comes first because the subtraction is unsigned and would wrap for a text shorter
// than the suffix.
bool endsWith(std::string_view s, std::string_view suffix) {
    return s.size() >= suffix.size() && s.substr(s.size() - suffix.size()) == suffix;
}

// The exact length of 9 makes s[8] readable and turns away "GamePlay12".
bool isLevelScene(std::string_view s) {
    return s.size() == 9 && startsWith(s, "GamePlay") && s[8] >= '1' && s[8] <= '4';
}

// Decimal digits without sign or leading zero.
bool isNumber(std::string_view s) {
    // At most nine digits keep the number within 32 bits. "0" passes; "07" and an empty text do
    // not.
    if (s.empty() || s.size() > 9 || (s.size() > 1 && s[0] == '0')) return false;
    return std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

ValueForm integer(std::int32_t min, std::int32_t max, bool counter = false) {
    return ValueForm{ValueForm::Kind::Integer, min, max, counter};
}

} // namespace

std::optional<ValueForm> valueForm(std::string_view key) {
    if (key == kGameCharacter || key == kMusic || key == kSound) return integer(0, 1);
    // The shell's "seen it" marks (the picture story, the chooser's swipe hint), kept
    // beside these keys.
    if (key == "StorySeen" || key == "SwipeHintSeen") return integer(0, 1);
    if (key == kCoinCount) return integer(0, kMaxCoins, true);
    if (key == kGameLanguage) return ValueForm{ValueForm::Kind::Language};
    if (key == kPlayTimeLimit) return integer(0, kMaxPlayTimeMinutes);
    // A day is far more than any limit; the count stops growing once the time is up.
    if (key == kPlayTimeUsed) return integer(0, 24 * 60 * 60, true);
    if (key == kPlayTimeOver) return integer(0, 1);
    // The offsets 10 and 12 are the lengths of the two prefixes. "fishCount_GamePlay5" fails here,
    // fails as "fish" plus a number further down, and ends as nullopt.
    if (startsWith(key, "fishCount_") && isLevelScene(key.substr(10))) return integer(0, 10, true);
    if (startsWith(key, "objectCount_") && isLevelScene(key.substr(12))) return integer(0, 3, true);
    if (isLevelScene(key)) return integer(0, 1);
    // The suffix test guarantees at least 5 characters, so the subtraction cannot wrap.
    if (endsWith(key, "_Mini") && isLevelScene(key.substr(0, key.size() - 5))) return integer(0, 1);
    if (startsWith(key, "fish") && isNumber(key.substr(4))) return ValueForm{ValueForm::Kind::FishFound};
    if (startsWith(key, "aquarium_")) {
        const std::string_view rest = key.substr(9);
        // The length test refuses an empty item name, as in "aquarium__bought".
        if (endsWith(rest, "_bought") && rest.size() > 7) return integer(0, 1);
        if (endsWith(rest, "_item") && rest.size() > 5) return ValueForm{ValueForm::Kind::PositionText};
    }
    return std::nullopt;
}

bool isGrownUpSetting(std::string_view key) {
    return key == kMusic || key == kSound || key == kGameLanguage || key == kPlayTimeLimit || key == kPlayTimeUsed ||
           key == kPlayTimeOver;
}

} // namespace keys

std::int32_t toggledSettingValue(const PreferencesStore& store, std::string_view key) {
    // Asking hasKey first keeps a missing key apart from a stored 0: the missing one counts as on
    // and gives 0, the stored 0 gives 1.
    const std::string k(key);
    return store.hasKey(k) && store.getInt(k) != 1 ? 1 : 0;
}

std::int32_t toggleSetting(PreferencesStore& store, std::string_view key) {
    const std::int32_t value = toggledSettingValue(store, key);
    store.setInt(std::string(key), value);
    return value;
}

} // namespace ld
