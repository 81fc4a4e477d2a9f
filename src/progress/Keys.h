// Every preferences key the game uses is built here, so that writers and readers
// in different scenes cannot drift apart. Keys are plain concatenations; scene
// names are the level scene names ("GamePlay1" to "GamePlay4").
#pragma once

#include <cstdint>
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

} // namespace keys

// The value that the "Music" / "Sound" switch takes when pressed: 1 when the key
// exists and holds something other than 1, otherwise (holds 1, or missing) 0.
std::int32_t toggledSettingValue(const PreferencesStore& store, std::string_view key);
// Stores toggledSettingValue under the key and returns it.
std::int32_t toggleSetting(PreferencesStore& store, std::string_view key);

} // namespace ld
