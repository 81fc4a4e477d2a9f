// Every preferences key the game uses is built here, so that writers and readers
// in different scenes cannot drift apart. Keys are plain concatenations; scene
// names are the level scene names ("GamePlay1" to "GamePlay4").
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace ld {
class PreferencesStore;

namespace keys {

// int: 0 = boy, 1 = girl.
inline constexpr std::string_view kGameCharacter = "GameCharacter";
// int: 1 = on, 0 = off; missing until the sound controller first runs.
inline constexpr std::string_view kMusic = "Music";
inline constexpr std::string_view kSound = "Sound";
// int: coins owned.
inline constexpr std::string_view kCoinCount = "coinCount";
// string: the language the game speaks and shows, "en" or "tr"; chosen from the system's
// language at the first start (GameLanguage.h).
inline constexpr std::string_view kGameLanguage = "GameLanguage";

// The grown-ups' play-time limit. int: minutes a day may be played, 0 = no limit
// (15, 30 or 60 otherwise); int: seconds played since the count was last reset; int: 1
// once the time ran out, until a grown-up opens the gate again.
inline constexpr std::string_view kPlayTimeLimit = "PlayTimeLimit";
inline constexpr std::string_view kPlayTimeUsed = "PlayTimeUsed";
inline constexpr std::string_view kPlayTimeOver = "PlayTimeOver";
// The longest limit the grown-ups' corner offers, in minutes.
inline constexpr std::int32_t kMaxPlayTimeMinutes = 60;

// string: "OK" once the fish is discovered. The key is the fish's name itself ("fish" + N).
std::string fish(std::string_view fishName);
// int: fish discovered in that level.
std::string fishCount(std::string_view sceneName);
// int: hidden objects found in that level.
std::string objectCount(std::string_view sceneName);
// int: 1 once level n opens level n + 1. Equals the scene name of level n.
std::string levelDone(int levelNumber);
// int: 1 once the level's mini-game is unlocked.
std::string miniGame(std::string_view sceneName);
// int: 1 once the shelf item has been bought.
std::string aquariumBought(std::string_view itemName);
// string (position text): where the placed copy of the shelf item stands.
std::string aquariumPlaced(std::string_view itemName);
// The same key built from the placed copy's object name, which already ends in "_item".
std::string aquariumKey(std::string_view placedObjectName);

inline constexpr std::string_view kFishOk = "OK";

// The grown-ups' settings rather than the child's progress: a reset of the progress
// keeps them, and bringing a kept copy back leaves them as they are now.
bool isGrownUpSetting(std::string_view key);

// What the game ever stores under a key. Outside data (a restored document, a
// database edited by hand) is checked against it, because the readers of the
// keys assume these forms: a level counter beyond its range would never reach
// its goal, and near the integer limit the next increment would overflow.
struct ValueForm {
    enum class Kind {
        Integer,      // a whole number from `min` to `max`
        FishFound,    // the string "OK"
        PositionText, // x + "," + y + "," + z
        Language,     // one of the game's languages, "en" or "tr"
    };
    Kind kind = Kind::Integer;
    std::int32_t min = 0, max = 0; // Integer only
    // A count that grows one by one. The store keeps it within min..max, so
    // that adding one to what it reads can never overflow.
    bool counter = false;
};

// The form of `key`, or nullopt for a key the game never uses. Scene names are
// "GamePlay1" to "GamePlay4"; fish numbers and shelf item names are free.
std::optional<ValueForm> valueForm(std::string_view key);

// Coins are collected one at a time; a child will never own this many.
inline constexpr std::int32_t kMaxCoins = 1'000'000;

} // namespace keys

// The value that the "Music" / "Sound" switch takes when pressed: 1 when the key
// exists and holds something other than 1, otherwise (holds 1, or missing) 0.
std::int32_t toggledSettingValue(const PreferencesStore& store, std::string_view key);
// Stores toggledSettingValue under the key and returns it.
std::int32_t toggleSetting(PreferencesStore& store, std::string_view key);

} // namespace ld
