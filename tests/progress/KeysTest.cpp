#include "progress/Keys.h"

#include "core/Preferences.h"

#include <gtest/gtest.h>

#include <optional>

namespace ld {
namespace {

// The exact texts are shared with files written by earlier versions of the
// game, so a typo here would silently lose progress.
TEST(Keys, BuildTheExactTexts) {
    const std::pair<std::string, std::string> cases[] = {
        {std::string(keys::kGameCharacter), "GameCharacter"},
        {std::string(keys::kMusic), "Music"},
        {std::string(keys::kSound), "Sound"},
        {std::string(keys::kCoinCount), "coinCount"},
        {keys::fish("fish7"), "fish7"},
        {keys::fishCount("GamePlay3"), "fishCount_GamePlay3"},
        {keys::objectCount("GamePlay1"), "objectCount_GamePlay1"},
        {keys::levelDone(2), "GamePlay2"},
        {keys::levelDone(10), "GamePlay10"},
        {keys::miniGame("GamePlay2"), "GamePlay2_Mini"},
        {keys::aquariumBought("starfish"), "aquarium_starfish_bought"},
        {keys::aquariumPlaced("hidden_4"), "aquarium_hidden_4_item"},
        {keys::aquariumKey("hidden_4_item"), "aquarium_hidden_4_item"},
    };
    for (const auto& [built, expected] : cases) EXPECT_EQ(built, expected);
}

TEST(Keys, PlacedKeyFromItemNameAndFromCopyNameAgree) {
    EXPECT_EQ(keys::aquariumPlaced("fish3"), keys::aquariumKey("fish3_item"));
}

TEST(Keys, ToggleRule) {
    struct Case {
        const char* name;
        std::optional<PreferencesStore::Value> stored;
        std::int32_t expected;
    };
    const Case cases[] = {
        {"missing", std::nullopt, 0},
        {"on", std::int32_t{1}, 0},
        {"off", std::int32_t{0}, 1},
        {"odd value", std::int32_t{7}, 1},
        {"negative", std::int32_t{-1}, 1},
        {"text", std::string("1"), 1},
    };
    for (const Case& c : cases) {
        MemoryPreferences store;
        if (c.stored) {
            if (const auto* i = std::get_if<std::int32_t>(&*c.stored))
                store.setInt("Music", *i);
            else
                store.setString("Music", std::get<std::string>(*c.stored));
        }
        EXPECT_EQ(toggledSettingValue(store, keys::kMusic), c.expected) << c.name;
        EXPECT_EQ(toggleSetting(store, keys::kMusic), c.expected) << c.name;
        EXPECT_EQ(store.getInt("Music"), c.expected) << c.name;
        EXPECT_FALSE(store.hasKey("Sound")) << c.name;
    }
}

TEST(Keys, ToggleTwiceFromMissingSwitchesOffThenOn) {
    MemoryPreferences store;
    EXPECT_EQ(toggleSetting(store, keys::kSound), 0);
    EXPECT_EQ(toggleSetting(store, keys::kSound), 1);
    EXPECT_EQ(toggleSetting(store, keys::kSound), 0);
}

} // namespace
} // namespace ld
