// Which language the game speaks: the system's at the first start, the stored choice
// after that, the command line's over both.
#include "progress/GameLanguage.h"

#include "core/Preferences.h"

#include <gtest/gtest.h>

namespace ld {
namespace {

TEST(GameLanguage, ReadsTheLanguageOfALocaleName) {
    const std::pair<const char*, const char*> cases[] = {
        {"tr_TR.UTF-8", "tr"}, {"tr_TR", "tr"},
        {"tr", "tr"},          {"tr-TR", "tr"},
        {"TR", "tr"},          {"tr_CY.UTF-8@euro", "tr"},
        {"tr.UTF-8", "tr"},    {"en_US.UTF-8", "en"},
        {"en-GB", "en"},       {"de_DE.UTF-8", "en"},
        {"C", "en"},           {"POSIX", "en"},
        {"C.UTF-8", "en"},     {"", "en"},
        {"tra", "en"},         {"ttr_TR", "en"},
        {"t", "en"},
    };
    for (const auto& [locale, language] : cases) EXPECT_EQ(languageOfLocale(locale), language) << locale;
}

TEST(GameLanguage, TheFirstStartTakesTheSystemsLanguageAndKeepsIt) {
    MemoryPreferences store;
    EXPECT_EQ(startLanguage(store, "", "tr_TR.UTF-8"), "tr");
    EXPECT_EQ(store.getString("GameLanguage"), "tr");
    // The system changed since: the choice made at the first start stands.
    EXPECT_EQ(startLanguage(store, "", "en_US.UTF-8"), "tr");
    EXPECT_EQ(storedLanguage(store), "tr");
}

TEST(GameLanguage, TheCommandLineWinsAndIsStored) {
    MemoryPreferences store;
    store.setString("GameLanguage", "en");
    EXPECT_EQ(startLanguage(store, "tr", "en_US.UTF-8"), "tr");
    EXPECT_EQ(store.getString("GameLanguage"), "tr");
    EXPECT_EQ(startLanguage(store, "en", "tr_TR.UTF-8"), "en");
    EXPECT_EQ(storedLanguage(store), "en");
}

TEST(GameLanguage, AStoredValueWeDoNotSpeakIsChosenAgain) {
    // A database edited by hand, or a language dropped since.
    for (const char* bad : {"de", "TR", ""}) {
        SCOPED_TRACE(bad);
        MemoryPreferences store;
        store.setString("GameLanguage", bad);
        EXPECT_EQ(storedLanguage(store), "en");
        EXPECT_EQ(startLanguage(store, "", "tr_TR.UTF-8"), "tr");
        EXPECT_EQ(store.getString("GameLanguage"), "tr");
    }
    MemoryPreferences wrongKind;
    wrongKind.setInt("GameLanguage", 1);
    EXPECT_EQ(storedLanguage(wrongKind), "en");
}

} // namespace
} // namespace ld
