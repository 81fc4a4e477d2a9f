// Leaving a level: once the loading screen shows, the scene change always comes, whatever
// was still due in the level, and the loading screen itself runs to its end.
#include "LevelFixture.h"

#include "core/UI.h"
#include "level/SpringAnim.h"
#include "progress/Keys.h"
#include "shell/LoadingController.h"
#include "shell/UIPanelController.h"

namespace ld::test {
namespace {

struct LeavingTest : LevelFixture {
    FishItem* firstFish() {
        auto all = swimmingFish();
        return all.empty() ? nullptr : all.front();
    }
    void click(GameObject* o) {
        ASSERT_NE(o, nullptr);
        o->getComponent<Button>()->click();
    }
    void pauseAndLeave() {
        click(engine.find("PauseButton"));
        click(engine.find("pausePanel")->findChild("Leave"));
    }
};

// The level-complete panel falls due while the touched fish still talks; the child leaves
// through the pause panel before it opens. The panel must not open over the loading screen
// (it would pause the game and the load with it), and no panel asked for during the load
// may hold the scene change up.
TEST_F(LeavingTest, APanelDueOrAskedForDuringTheLoadNeitherOpensNorHoldsTheLoadUp) {
    struct Case {
        const char* what;
        bool askForAPanel;
    };
    for (const Case c : {Case{"the due level-complete panel", false}, Case{"and a panel asked for during the load", true}}) {
        SCOPED_TRACE(c.what);
        prefs().setInt("Sound", 1);
        prefs().setInt(keys::objectCount("GamePlay1"), 3);
        prefs().setInt(keys::fishCount("GamePlay1"), 4);
        prefs().setInt("GamePlay1", 0);
        load();
        frames(3);
        FishItem* f = firstFish();
        ASSERT_NE(f, nullptr);
        prefs().deleteKey(f->name);
        giveVoice(f->name, 1.5f);
        tapWorld(f->gameObject().position());
        ASSERT_TRUE(status()->nextStatus);
        pauseAndLeave();
        Ref<UIPanelController> panels(engine.find("Panels")->getComponent<UIPanelController>());
        Ref<GameObject> done = panels->levelCompletePanel;
        int panelShownAt = -1, pausedAt = -1;
        for (int i = 0; i < 200 && engine.activeSceneName() == "GamePlay1"; ++i) {
            if (c.askForAPanel && i == 30 && panels) panels->openPausePanel("pausePanel");
            frames(1);
            if (panelShownAt < 0 && done && done->activeSelf()) panelShownAt = i;
            if (pausedAt < 0 && Time::timeScale() != 1.0f) pausedAt = i;
        }
        EXPECT_EQ(panelShownAt, -1) << "the level-complete panel opened during the load";
        EXPECT_EQ(pausedAt, -1) << "the game was paused during the load";
        EXPECT_EQ(engine.activeSceneName(), "LevelChooser");
        EXPECT_EQ(prefs().getInt("GamePlay1"), 1) << "the next level is open all the same";
    }
}

// The bar's marker ends on the bar's end, also when the camera (and with it every canvas)
// still moves after the loading screen came up: the diver had just swum off.
TEST_F(LeavingTest, TheLoadingBarsMarkerEndsOnTheBarsEndWhileTheCameraMoves) {
    load();
    frames(2);
    diver()->getComponent<SpringAnim>()->setEnabled(false);
    move()->setEnabled(false);
    diver()->setPosition({6, -4, 0});
    frames(1);
    GameObject* loading = engine.find("Loading");
    ASSERT_NE(loading, nullptr);
    const Vec3 camStart = engine.mainCamera()->gameObject().position();
    loading->getComponent<LoadingController>()->setLoading();
    seconds(2.2f);
    const Vec3 camEnd = engine.mainCamera()->gameObject().position();
    ASSERT_GT(distance(camStart, camEnd), 0.5f) << "the camera kept following the diver";
    GameObject* track = loading->child(1)->child(0);
    const Vec3 marker = track->child(0)->position();
    const Vec3 end = track->child(1)->position();
    EXPECT_NEAR(marker.x, end.x, 0.01f);
    EXPECT_NEAR(marker.y, end.y, 0.01f);
}

} // namespace
} // namespace ld::test
