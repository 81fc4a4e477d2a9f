/*
 * Holds the preference keys, the on/off switch and the value forms to literal tables. Key builders
 * are compared with whole texts, toggling is tried on a memory store filled afresh for each case,
 * and the form lookup is asked about keys just inside and just outside what it knows. The tables
 * carry the expected results beside the input, so a new key or range needs a new row here.
 */
#include "progress/Keys.h"

#include "core/Preferences.h"

#include <gtest/gtest.h>

#include <optional>

namespace ld {
namespace {

// The exact texts are shared with files written by earlier versions of the
// game, so a typo here would silently lose progress.
TEST(Keys, BuildTheExactTexts) {
    // aquariumPlaced adds the "_item" ending itself, while aquariumKey takes a name that already
    // has it: "hidden_4" and "hidden_4_item" both end up as "aquarium_hidden_4_item".
    const std::pair<std::string, std::string> cases[] = {
        {std::string(keys::kGameCharacter), "GameCharacter"},
        {std::string(keys::kMusic), "Music"},
        {std::string(keys::kSound), "Sound"},
        {std::string(keys::kCoinCount), "coinCount"},
        {std::string(keys::kGameLanguage), "GameLanguage"},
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

// A missing setting counts as on, so toggling it gives 0, just as a stored 1 does. The other
// stored values here count as off and give 1, even the text "1", because it is not an integer.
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
        // The preview has to be asked before the toggle. For the missing case it gives 0, and once
        // that 0 is stored the same question would give 1.
        EXPECT_EQ(toggledSettingValue(store, keys::kMusic), c.expected) << c.name;
        EXPECT_EQ(toggleSetting(store, keys::kMusic), c.expected) << c.name;
        EXPECT_EQ(store.getInt("Music"), c.expected) << c.name;
        // Switching one setting must not create an entry for the other.
        EXPECT_FALSE(store.hasKey("Sound")) << c.name;
    }
}

TEST(Keys, ToggleTwiceFromMissingSwitchesOffThenOn) {
    MemoryPreferences store;
    EXPECT_EQ(toggleSetting(store, keys::kSound), 0);
    EXPECT_EQ(toggleSetting(store, keys::kSound), 1);
    EXPECT_EQ(toggleSetting(store, keys::kSound), 0);
}

// Every key the game writes has a form; near misses of a key have none.
TEST(Keys, ValueForms) {
    using Kind = keys::ValueForm::Kind;
    // An empty kind means the key has no form. The range and the counter flag are compared for
    // Integer rows alone, so text rows leave them out.
    struct Case {
        std::string key;
        std::optional<Kind> kind;
        std::int32_t min = 0, max = 0;
        bool counter = false;
    };
    // The builders do not check their input, so a built key can still lack a form: levelDone(10)
    // gives "GamePlay10", which is refused here. Numbers with a leading zero or a sign, such as
    // "fish07" and "fish-1", are refused as well.
    const Case cases[] = {
        {"GameCharacter", Kind::Integer, 0, 1},
        {"Music", Kind::Integer, 0, 1},
        {"Sound", Kind::Integer, 0, 1},
        {"StorySeen", Kind::Integer, 0, 1},
        {"SwipeHintSeen", Kind::Integer, 0, 1},
        {"coinCount", Kind::Integer, 0, 1000000, true},
        {keys::fishCount("GamePlay4"), Kind::Integer, 0, 10, true},
        {keys::objectCount("GamePlay1"), Kind::Integer, 0, 3, true},
        {keys::levelDone(3), Kind::Integer, 0, 1},
        {keys::miniGame("GamePlay2"), Kind::Integer, 0, 1},
        {keys::aquariumBought("starfish"), Kind::Integer, 0, 1},
        {keys::aquariumPlaced("hidden_4"), Kind::PositionText},
        {keys::fish("fish0"), Kind::FishFound},
        {"GameLanguage", Kind::Language},
        {"gamelanguage", std::nullopt},
        {keys::fish("fish41"), Kind::FishFound},
        {"fish", std::nullopt},
        {"fish07", std::nullopt},
        {"fish-1", std::nullopt},
        {"fishCount_GamePlay5", std::nullopt},
        {"fishCount_", std::nullopt},
        {"objectCount_GamePlay", std::nullopt},
        {"GamePlay0", std::nullopt},
        {"GamePlay10", std::nullopt},
        {"GamePlay5_Mini", std::nullopt},
        {"aquarium__item", std::nullopt},
        {"aquarium_x", std::nullopt},
        {"gamecharacter", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        const auto form = keys::valueForm(c.key);
        // This must be fatal, because the lines below dereference both optionals.
        ASSERT_EQ(form.has_value(), c.kind.has_value()) << c.key;
        if (!form) continue;
        EXPECT_EQ(form->kind, *c.kind) << c.key;
        if (form->kind != Kind::Integer) continue;
        EXPECT_EQ(form->min, c.min) << c.key;
        EXPECT_EQ(form->max, c.max) << c.key;
        EXPECT_EQ(form->counter, c.counter) << c.key;
    }
}

} // namespace
} // namespace ld
