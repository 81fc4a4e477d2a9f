// The grown-ups' corner as a parent uses it: the child's progress at a glance, the
// language that rebuilds the screen, and "start again" with its way back, all by taps.
#include "ShellFixture.h"

#include "core/UIText.h"
#include "progress/HiddenObjectsFile.h"

namespace ld::test {
namespace {

// Loads the corner over prepared progress, taps its buttons by name, then compares the labels on
// screen with what is stored. Progress lives in two places, the preferences and the hidden objects
// file, and starting again has to clear and restore both. The helpers look objects up by name at
// every call, so they still work after the corner has been built again.
struct ParentsCornerTest : ShellFixture {
    // Searches the row's direct children only. A missing row or label comes back as "no ..." text,
    // so the failed comparison names what was not found.
    std::string label(const std::string& row, const std::string& name) {
        GameObject* r = find(row);
        if (!r) return "no " + row;
        for (auto& c : r->children())
            if (c->name == name) return c->getComponent<Text>()->text;
        return "no " + name;
    }
    // A button that is active itself but lies in a hidden panel counts as not shown, and so does a
    // missing one.
    bool shown(const std::string& name) {
        GameObject* o = find(name);
        return o && o->activeInHierarchy();
    }
};

TEST_F(ParentsCornerTest, ShowsTheChildsProgressPerAreaAndTheCoins) {
    store.setInt("fishCount_GamePlay2", 7);
    store.setInt("objectCount_GamePlay4", 3);
    store.setInt("coinCount", 250);
    load("ParentsCorner");
    // Nothing was stored for the first area, so a missing key has to read as zero.
    EXPECT_EQ(label("Area1", "Fish"), "0/10");
    EXPECT_EQ(label("Area2", "Fish"), "7/10");
    EXPECT_EQ(label("Area4", "Objects"), "3/3");
    EXPECT_EQ(find("Coins")->getComponent<Text>()->text, "250");
}

TEST_F(ParentsCornerTest, ALanguageIsStoredAndTheCornerBuiltAgainShowingIt) {
    load("ParentsCorner");
    // The language in use is marked by its larger button.
    EXPECT_GT(find("EnglishButton")->localScale().x, find("TurkishButton")->localScale().x)
        << "English until something else is chosen";
    ASSERT_TRUE(tapObject("TurkishButton"));
    frames(2);
    EXPECT_EQ(store.getString("GameLanguage"), "tr");
    EXPECT_EQ(scene(), "ParentsCorner");
    EXPECT_GT(find("TurkishButton")->localScale().x, find("EnglishButton")->localScale().x);
    ASSERT_TRUE(tapObject("EnglishButton"));
    frames(2);
    EXPECT_EQ(store.getString("GameLanguage"), "en");
}

TEST_F(ParentsCornerTest, StartAgainAsksFirstAndTheKeptGameComesBack) {
    store.setInt("fishCount_GamePlay1", 4);
    store.setInt("coinCount", 9);
    store.setInt("Music", 0);
    ASSERT_TRUE(HiddenObjectsFile::write(data.path(), {"hidden_5"}));
    load("ParentsCorner");
    EXPECT_FALSE(shown("BringBackButton")) << "nothing to bring back yet";

    ASSERT_TRUE(tapObject("ResetButton"));
    EXPECT_TRUE(shown("ConfirmPanel"));
    ASSERT_TRUE(tapObject("NoButton"));
    EXPECT_FALSE(shown("ConfirmPanel"));
    EXPECT_EQ(store.getInt("coinCount"), 9) << "no changes nothing";

    ASSERT_TRUE(tapObject("ResetButton"));
    ASSERT_TRUE(tapObject("YesButton"));
    // Asks for the key itself, because getInt gives 0 for a missing coin count as well as for a
    // stored zero.
    EXPECT_FALSE(store.hasKey("coinCount"));
    EXPECT_EQ(store.getInt("Music"), 0) << "the settings stay";
    EXPECT_EQ(label("Area1", "Fish"), "0/10");
    // The file must be gone, not merely hold an empty list.
    EXPECT_EQ(HiddenObjectsFile::read(data.path()).status, HiddenObjectsRead::Status::Missing);
    ASSERT_TRUE(shown("BringBackButton"));

    ASSERT_TRUE(tapObject("BringBackButton"));
    // Bringing the game back is confirmed with the same button as starting again.
    ASSERT_TRUE(tapObject("YesButton"));
    EXPECT_EQ(store.getInt("coinCount"), 9);
    EXPECT_EQ(label("Area1", "Fish"), "4/10");
    EXPECT_EQ(HiddenObjectsFile::read(data.path()).names, std::vector<std::string>{"hidden_5"});
}

} // namespace
} // namespace ld::test
