#include "LevelFixture.h"

#include "core/Tween.h"
#include "progress/Keys.h"
#include "shell/UIPanelController.h"
#include "core/UI.h"

namespace ld::test {
namespace {

struct LevelStatusTest : LevelFixture {
    GameObject* panel(const char* name) { return engine.find("Panels") ? engine.find(name) : nullptr; }
    FishItem* firstFish() {
        auto all = swimmingFish();
        return all.empty() ? nullptr : all.front();
    }
};

TEST_F(LevelStatusTest, LabelsShowTheStoredCountsFromTheFirstFrame) {
    prefs().setInt(keys::fishCount("GamePlay1"), 4);
    prefs().setInt(keys::objectCount("GamePlay1"), 2);
    load();
    frames(1);
    EXPECT_EQ(status()->fishCountText->text, "4/10");
    EXPECT_EQ(status()->objectCountText->text, "2/3");
}

TEST_F(LevelStatusTest, TheFifthFishWithAllObjectsOpensTheLevelCompletePanelAfterItHasTalked) {
    prefs().setInt("Sound", 1);
    prefs().setInt(keys::objectCount("GamePlay1"), 3);
    prefs().setInt(keys::fishCount("GamePlay1"), 4);
    load();
    frames(3);
    FishItem* f = firstFish();
    ASSERT_NE(f, nullptr);
    Ref<GameObject> pause(engine.find("PauseButton"));
    giveVoice(f->name, 2.0f);
    tapWorld(f->gameObject().position());
    EXPECT_EQ(status()->fishCount, 5);
    EXPECT_EQ(prefs().getInt("GamePlay1"), 1) << "the next level opens at once";
    EXPECT_TRUE(status()->nextStatus);
    EXPECT_EQ(engine.find("levelCompletePanel"), nullptr) << "not while the fish talks";
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
    seconds(2.2f);
    GameObject* done = engine.find("levelCompletePanel");
    ASSERT_NE(done, nullptr);
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.0f) << "the panel pauses the game";
    EXPECT_FALSE(move()->enabled());
    EXPECT_FALSE(pause->activeSelf());
    // Closing resumes.
    engine.find("Panels")->getComponent<UIPanelController>()->closePanel();
    frames(1);
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
    EXPECT_TRUE(move()->enabled());
    EXPECT_EQ(engine.find("levelCompletePanel"), nullptr);
    EXPECT_TRUE(pause->activeSelf());
}

TEST_F(LevelStatusTest, TheThirdObjectWithTenFishUnlocksOnlyTheMiniGame) {
    prefs().setInt(keys::fishCount("GamePlay1"), 10);
    prefs().setInt(keys::objectCount("GamePlay1"), 2);
    load();
    frames(2);
    status()->updateObjectCount();
    seconds(1.0f);
    EXPECT_EQ(status()->objectCount, 2) << "counted 1.25 s after the find";
    seconds(0.4f);
    EXPECT_EQ(status()->objectCount, 3);
    EXPECT_EQ(prefs().getInt("GamePlay1"), 1);
    EXPECT_EQ(prefs().getInt("GamePlay1_Mini"), 1);
    EXPECT_NE(engine.find("miniGameReadyPanel"), nullptr);
    EXPECT_EQ(engine.find("levelCompletePanel"), nullptr);
    EXPECT_TRUE(engine.find("AquaCanvas")->child(0)->activeSelf());
}

TEST_F(LevelStatusTest, AFullCounterStillPopsButStaysFull) {
    prefs().setInt(keys::fishCount("GamePlay1"), 10);
    load();
    frames(2);
    status()->updateFishCount();
    EXPECT_EQ(status()->fishCount, 10);
    EXPECT_TRUE(Tween::isRunning(&status()->fishCountText->gameObject()));
    EXPECT_TRUE(status()->fishCountText->gameObject().parent()->child(1)->activeSelf()) << "highlight on";
    seconds(1.3f);
    EXPECT_FALSE(status()->fishCountText->gameObject().parent()->child(1)->activeSelf());
}

TEST_F(LevelStatusTest, LeavingThroughThePausePanelLoadsTheLevelChooserAfterTheLoadingScreen) {
    load();
    frames(2);
    engine.find("PauseButton")->getComponent<Button>()->click();
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.0f);
    engine.find("pausePanel")->findChild("Leave")->getComponent<Button>()->click();
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f) << "leaving resumes time";
    frames(2);
    EXPECT_TRUE(engine.find("Loading")->child(0)->activeSelf()) << "the loading screen shows";
    seconds(1.8f);
    EXPECT_EQ(engine.activeSceneName(), "GamePlay1");
    seconds(0.3f);
    EXPECT_EQ(engine.activeSceneName(), "LevelChooser");
}

} // namespace
} // namespace ld::test
