// The grown-ups' play-time limit across scenes and restarts: what is counted, what ends
// the play, what the diver and the savers do then, and that only the gate brings the
// game back.
#include "ShellFixture.h"

#include "collectibles/HiddenObjectController.h"
#include "core/Scene.h"
#include "level/DiverGoodbye.h"
#include "progress/HiddenObjectsFile.h"
#include "shell/GrownUpGate.h"
#include "shell/PlayTimeController.h"

namespace ld::test {
namespace {

// Plays whole scenes for simulated minutes and follows the limit through three stored values: the
// limit in minutes, the time used in seconds and a flag that the time is over. Loading a scene
// again over the same store stands for a restart, so whatever must outlive one has to be in the
// store by then. Tests that need a late moment write the used time beforehand instead of playing
// up to it.
struct PlayTimeTest : ShellFixture {
    int used() const { return store.getInt("PlayTimeUsed"); }
    bool over() const { return store.getInt("PlayTimeOver") == 1; }
    void minutes(float m) { seconds(m * 60.0f); }
    void passGate() {
        GameObject* o = find("GrownUpGate");
        ASSERT_NE(o, nullptr);
        auto* gate = o->getComponent<GrownUpGate>();
        ASSERT_TRUE(tapObject("GrownUpButton"));
        // The right place is read anew for each question, and 1 is added because the answer
        // objects are numbered from 1.
        for (int q = 0; q < GrownUpGate::kQuestionCount; ++q)
            ASSERT_TRUE(tapObject("Answer" + std::to_string(gate->rightIndex() + 1)));
    }
};

TEST_F(PlayTimeTest, FifteenMinutesOnTheMenuEndOnTheSeeYouLaterScreen) {
    store.setInt("PlayTimeLimit", 15);
    load("Menu");
    minutes(14.9f);
    EXPECT_EQ(scene(), "Menu");
    EXPECT_FALSE(over());
    // 14.9 minutes are 894 s, and at least 880 must be stored, so the written count may lag behind
    // by up to 14 s.
    EXPECT_GE(used(), 14 * 60 + 40) << "the count is written as it goes";
    // This makes 906 s in all, just past the limit of 900.
    minutes(0.2f);
    EXPECT_TRUE(over()) << "stored the moment the time is up";
    seconds(7);
    EXPECT_EQ(scene(), "SeeYouLater");
    EXPECT_GE(used(), 15 * 60);
}

TEST_F(PlayTimeTest, TheCountGoesOnAfterARestartAndTheEndOutlivesOne) {
    store.setInt("PlayTimeLimit", 15);
    load("Menu");
    minutes(10);
    load("Menu"); // the app is killed and started again
    EXPECT_GE(used(), 9 * 60 + 50);
    // Even if the restart lost the 10 s allowed above, 590 + 312 = 902 s still passes the limit of
    // 900.
    minutes(5.2f);
    EXPECT_TRUE(over());
    load("Menu");
    frames(3);
    EXPECT_EQ(scene(), "SeeYouLater") << "a restart goes straight back to the calm screen";
    // The flag has to work in other scenes too, not only on the menu.
    load("Aquarium");
    frames(3);
    EXPECT_EQ(scene(), "SeeYouLater");
}

TEST_F(PlayTimeTest, NothingIsCountedWithoutALimitOrOnTheRestingScreens) {
    const struct {
        int limit;
        const char* scene;
    } cases[] = {{0, "Menu"}, {15, "ParentsCorner"}, {15, "SeeYouLater"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scene);
        // The store is shared by the cases, so each one must start without a count.
        store.deleteKey("PlayTimeUsed");
        store.setInt("PlayTimeLimit", c.limit);
        load(c.scene);
        // Longer than the limit of 15, so any counting here would also end the play.
        minutes(20);
        EXPECT_EQ(scene(), c.scene);
        EXPECT_EQ(used(), 0);
        EXPECT_FALSE(over());
    }
}

TEST_F(PlayTimeTest, OnlyTheGateOpensTheGameAgainAndItStartsTheCountAfresh) {
    store.setInt("PlayTimeLimit", 30);
    store.setInt("PlayTimeUsed", 30 * 60);
    store.setInt("PlayTimeOver", 1);
    load("SeeYouLater");
    passGate();
    seconds(3);
    EXPECT_EQ(scene(), "ParentsCorner");
    EXPECT_FALSE(over());
    EXPECT_EQ(used(), 0);
    EXPECT_EQ(store.getInt("PlayTimeLimit"), 30) << "the limit itself stays";
    ASSERT_TRUE(tapObject("BackButton"));
    seconds(3);
    EXPECT_EQ(scene(), "Menu");
    // With the old 1800 s still counted, the limit of 30 minutes would end the play during this
    // minute.
    minutes(1);
    EXPECT_EQ(scene(), "Menu");
}

TEST_F(PlayTimeTest, ChoosingALimitInTheCornerStartsTheCountAgain) {
    store.setInt("PlayTimeLimit", 60);
    // 3000 s are far beyond the 900 s of the limit chosen next, so keeping the count would use up
    // the new limit at once.
    store.setInt("PlayTimeUsed", 50 * 60);
    load("ParentsCorner");
    ASSERT_TRUE(tapObject("Limit15"));
    EXPECT_EQ(store.getInt("PlayTimeLimit"), 15);
    EXPECT_EQ(used(), 0);
    // A limit of 0 means that no time is counted.
    ASSERT_TRUE(tapObject("Limit0"));
    EXPECT_EQ(store.getInt("PlayTimeLimit"), 0);
}

TEST_F(PlayTimeTest, InALevelTheDiverWavesAndTheFoundObjectsAreWrittenBeforeTheScreenChanges) {
    store.setInt("PlayTimeLimit", 15);
    // Leaves 2 s to play, so the 2.5 s below pass the limit while the goodbye is still going on.
    store.setInt("PlayTimeUsed", 15 * 60 - 2);
    load("GamePlay1");
    GameObject* diver = engine->findWithTag("Player");
    ASSERT_NE(diver, nullptr);
    HiddenObjectController* hidden = nullptr;
    for (auto& root : engine->activeScene()->roots())
        if (!hidden) hidden = root->getComponentInChildren<HiddenObjectController>(true);
    ASSERT_NE(hidden, nullptr);
    // Put straight into the controller's list, so the name can reach the file only if the end of
    // play makes the controller write it.
    hidden->collectedHiddenObjects.push_back("hidden_2"); // found just now, not yet written
    seconds(2.5f);
    ASSERT_TRUE(over());
    EXPECT_TRUE(diver->getComponent<DiverGoodbye>()->waving());
    EXPECT_EQ(scene(), "GamePlay1") << "the goodbye is seen in the level";
    const HiddenObjectsRead file = HiddenObjectsFile::read(data.path());
    ASSERT_EQ(file.status, HiddenObjectsRead::Status::Ok);
    EXPECT_EQ(file.names, std::vector<std::string>{"hidden_2"});
    seconds(7);
    EXPECT_EQ(scene(), "SeeYouLater");
}

} // namespace
} // namespace ld::test
