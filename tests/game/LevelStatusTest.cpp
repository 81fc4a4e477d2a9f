/*
 * Checks how the fish and object counters of a level, their stored values and the panels they make
 * due work together. A test usually writes the preferences first and then calls load(), because
 * the level takes its counts from them. It then taps a fish or calls the status controller
 * directly, steps frames, and looks at counts, keys and panels. Preferences outlive a load()
 * within one test, so a second load() plays a later visit, and tests that loop put back the keys
 * the previous round changed.
 */
#include "LevelFixture.h"

#include "core/Audio.h"
#include "core/Tween.h"
#include "level/SpringAnim.h"
#include "progress/Keys.h"
#include "shell/UIPanelController.h"
#include "core/UI.h"

#include <functional>

namespace ld::test {
namespace {

struct LevelStatusTest : LevelFixture {
    GameObject* panel(const char* name) { return engine.find("Panels") ? engine.find(name) : nullptr; }
    FishItem* firstFish() {
        auto all = swimmingFish();
        return all.empty() ? nullptr : all.front();
    }
    // Reached through the Canvas, since the panels' parent is hidden until a panel opens and a
    // lookup by name from the engine does not return hidden objects.
    UIPanelController* panels() { return engine.find("Canvas")->findChild("Panels")->getComponent<UIPanelController>(); }
    // Call before load(): the counters start from these values.
    void storeCounts(int fish, int objects) {
        prefs().setInt(keys::fishCount("GamePlay1"), fish);
        prefs().setInt(keys::objectCount("GamePlay1"), objects);
    }
    // The diver and the camera where the fish placed in the middle band can be touched.
    FishItem* nearThePlacedFish() {
        // The spring animation goes off before the diver is placed, so that it cannot act on the
        // new position during the frames below. The camera is set by hand to the same x and y
        // instead of waiting for it to follow, because tapWorld() converts world points through
        // it.
        diver()->getComponent<SpringAnim>()->setEnabled(false);
        diver()->setPosition({-7, -18, 0});
        engine.mainCamera()->gameObject().setPosition({-7, -18, -10});
        frames(3);
        FishItem* found = nullptr;
        // The height limit picks the fish near the diver's depth of -18 and leaves out those at
        // -25 or lower. The last match wins, and the result is null if there is none, so callers
        // must check it.
        engine.forEachLive([&found](GameObject& o) {
            if (auto* f = o.getComponent<FishItem>(); f && o.tag == "StaticItem" && o.position().y > -25) found = f;
        });
        return found;
    }
    // The fish's spoken line and the button click both play on this one source, so a test has to
    // compare the clip as well as ask whether it is playing.
    AudioSource* effects() { return engine.find("Sound")->getComponent<AudioSource>(); }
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
    // Held from the start because the button is inactive while the panel is open, when a lookup by
    // name would not find it.
    Ref<GameObject> pause(engine.find("PauseButton"));
    giveVoice(f->name, 2.0f);
    tapWorld(f->gameObject().position());
    EXPECT_EQ(status()->fishCount, 5);
    EXPECT_EQ(prefs().getInt("GamePlay1"), 1) << "the next level opens at once";
    EXPECT_TRUE(status()->nextStatus);
    EXPECT_EQ(engine.find("levelCompletePanel"), nullptr) << "not while the fish talks";
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
    // The tap took 2 frames and this adds 132, about 2.23 s in all, just past the 2 s line.
    seconds(2.2f);
    GameObject* done = engine.find("levelCompletePanel");
    ASSERT_NE(done, nullptr);
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.0f) << "the panel pauses the game";
    EXPECT_FALSE(move()->enabled());
    EXPECT_FALSE(pause->activeSelf());
    // Closing resumes.
    engine.find("Panels")->getComponent<UIPanelController>()->closePanel();
    // Frames keep being stepped by the test even at time scale 0; this one lets the closing take
    // effect before the checks.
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
    // 60 frames are 1.0 s, short of the 1.25 s delay; the 24 frames added below make 1.4 s, which
    // is past it.
    seconds(1.0f);
    EXPECT_EQ(status()->objectCount, 2) << "counted 1.25 s after the find";
    seconds(0.4f);
    EXPECT_EQ(status()->objectCount, 3);
    // The next level's key is written as well, although only the mini-game panel opens.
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
    // The stored count is already 10, so this call must leave the number alone and still start the
    // label's tween and highlight.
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
    // With the 2 frames above this is 110 frames, about 1.83 s after leaving; the next 18 bring it
    // to 2.13 s. The scene change has to fall between the two.
    seconds(1.8f);
    EXPECT_EQ(engine.activeSceneName(), "GamePlay1");
    seconds(0.3f);
    EXPECT_EQ(engine.activeSceneName(), "LevelChooser");
}

// A due panel waits until the touched fish has said its line, whether it swims or was
// placed in the scene and does not move at all.
TEST_F(LevelStatusTest, ADuePanelWaitsForTheLineOfASwimmingAndOfAPlacedFish) {
    for (const bool placed : {false, true}) {
        SCOPED_TRACE(placed ? "placed fish" : "swimming fish");
        prefs().setInt("Sound", 1);
        // Both rounds share the preferences, so the next level's key and the counts go back to one
        // fish short of the goal.
        prefs().setInt("GamePlay1", 0);
        storeCounts(4, 3);
        load();
        frames(3);
        FishItem* f = placed ? nearThePlacedFish() : firstFish();
        ASSERT_NE(f, nullptr);
        // The fish's own key is its name; without it the tap counts the fish as newly found and
        // takes the count from 4 to 5.
        prefs().deleteKey(f->name);
        giveVoice(f->name, 3.0f);
        tapWorld(f->gameObject().position());
        frames(2);
        ASSERT_EQ(status()->fishCount, 5);
        // The tap, the 2 frames and these 150 make about 2.57 s of the 3 s line; the 0.7 s further
        // down takes it to about 3.27 s.
        seconds(2.5f);
        EXPECT_FALSE(panels()->isPanelShown("levelCompletePanel")) << "not while the fish talks";
        ASSERT_TRUE(effects()->isPlaying()) << "the line is not cut off";
        EXPECT_EQ(effects()->clip, loadClip("Sound_Info_0/" + f->name));
        seconds(0.7f);
        EXPECT_TRUE(panels()->isPanelShown("levelCompletePanel")) << "once the line is over";
        // Closing sets time running again before the next round loads.
        panels()->closePanel();
    }
}

// The pause panel's click cuts the line off; the due panel still waits for the pause to
// end and opens once the game runs again.
TEST_F(LevelStatusTest, ADuePanelDoesNotOpenOverThePausePanel) {
    prefs().setInt("Sound", 1);
    storeCounts(4, 3);
    load();
    frames(3);
    FishItem* f = firstFish();
    ASSERT_NE(f, nullptr);
    giveVoice(f->name, 3.0f);
    tapWorld(f->gameObject().position());
    ASSERT_TRUE(status()->nextStatus);
    engine.find("PauseButton")->getComponent<Button>()->click();
    seconds(1.0f);
    EXPECT_FALSE(panels()->isPanelShown("levelCompletePanel"));
    engine.find("pausePanel")->findChild("Resume")->getComponent<Button>()->click();
    // Little more than a second has passed since the tap, so the panel opening here shows that the
    // rest of the 3 s line is not waited for once it was cut off.
    frames(2);
    EXPECT_TRUE(panels()->isPanelShown("levelCompletePanel"));
    EXPECT_FALSE(panels()->isPanelShown("pausePanel"));
}

// The mini-game's key is written when its panel opens. A level whose counters are full
// and whose panel never opened has the panel due when the next visit starts: the child
// left while the tenth fish still talked, or both goals fell due together and only the
// level-complete panel opened.
TEST_F(LevelStatusTest, AMiniGamePanelThatNeverOpenedIsDueAtTheNextVisit) {
    // Each path reaches the same stored state by its own route: 10 fish, 3 objects and no
    // mini-game key. The function returns void because ASSERT_ macros need that; a failed one
    // leaves only the function, and the loop goes on with the checks below.
    struct Path {
        const char* what;
        std::function<void(LevelStatusTest&)> fill;
    };
    const Path paths[] = {
        {"left while the tenth fish talked",
         [](LevelStatusTest& t) {
             prefs().setInt("Sound", 1);
             t.storeCounts(9, 3);
             t.load();
             t.frames(3);
             FishItem* f = t.firstFish();
             ASSERT_NE(f, nullptr);
             t.giveVoice(f->name, 3.0f);
             t.tapWorld(f->gameObject().position());
             ASSERT_TRUE(t.status()->finalStatus);
             t.engine.find("PauseButton")->getComponent<Button>()->click();
             t.engine.find("pausePanel")->findChild("Leave")->getComponent<Button>()->click();
             // Longer than the loading screen's roughly 2 s, so the chooser has replaced the level
             // by the check.
             t.seconds(2.5f);
             ASSERT_EQ(t.engine.activeSceneName(), "LevelChooser");
         }},
        {"both goals due together",
         [](LevelStatusTest& t) {
             t.storeCounts(4, 3);
             t.load();
             t.frames(2);
             // From 4, the first call reaches 5 and the sixth reaches 10. No frame runs in
             // between, so both panels are due before either can open.
             for (int i = 0; i < 6; ++i) t.status()->updateFishCount();
             t.frames(1);
             EXPECT_TRUE(t.panels()->isPanelShown("levelCompletePanel"));
             EXPECT_FALSE(t.panels()->isPanelShown("miniGameReadyPanel"));
             t.panels()->closePanel();
             t.frames(2);
         }},
    };
    for (const Path& p : paths) {
        SCOPED_TRACE(p.what);
        prefs().setInt("GamePlay1", 0);
        prefs().setInt("GamePlay1_Mini", 0);
        // Fish found in an earlier round would not count as new, so their keys go too.
        for (int n = 1; n <= 10; ++n) prefs().deleteKey("fish" + std::to_string(n));
        p.fill(*this);
        EXPECT_EQ(prefs().getInt(keys::fishCount("GamePlay1")), 10);
        EXPECT_EQ(prefs().getInt(keys::objectCount("GamePlay1")), 3);
        EXPECT_EQ(prefs().getInt("GamePlay1_Mini"), 0) << "no panel, no key";
        // The next visit.
        load();
        frames(2);
        EXPECT_TRUE(panels()->isPanelShown("miniGameReadyPanel"));
        EXPECT_EQ(prefs().getInt("GamePlay1_Mini"), 1);
        EXPECT_EQ(prefs().getInt("GamePlay1"), 1);
        EXPECT_TRUE(engine.find("AquaCanvas")->child(0)->activeSelf());
        // And only once.
        panels()->closePanel();
        // The key written when the panel opened is what keeps this third visit quiet, with the
        // counters still full.
        load();
        frames(2);
        EXPECT_FALSE(panels()->isPanelShown("miniGameReadyPanel"));
    }
}

TEST_F(LevelStatusTest, AVisitStartsWithTheMiniGamePanelDueOnlyWhenItsKeyIsMissingAndTheCountersAreFull) {
    struct Case {
        int fish, objects, mini;
        bool due;
    };
    for (const Case c : {Case{10, 3, 0, true}, Case{10, 3, 1, false}, Case{10, 2, 0, false}, Case{9, 3, 0, false}}) {
        SCOPED_TRACE(std::to_string(c.fish) + " fish, " + std::to_string(c.objects) + " objects, key " +
                     std::to_string(c.mini));
        storeCounts(c.fish, c.objects);
        prefs().setInt("GamePlay1_Mini", c.mini);
        load();
        // Read before any frame has run: loading alone decides whether the panel is due, and the
        // frames below only let it open.
        EXPECT_EQ(status()->finalStatus, c.due);
        EXPECT_FALSE(status()->nextStatus);
        frames(2);
        EXPECT_EQ(panels()->isPanelShown("miniGameReadyPanel"), c.due);
        // Runs in every case, so that a panel opened in one does not leave the game paused for the
        // next.
        panels()->closePanel();
    }
}

// The close button's click is heard: silencing the fish of the level must not stop it.
TEST_F(LevelStatusTest, ClosingAPanelClicks) {
    auto click = std::make_shared<AudioClip>();
    click->length = 0.3f;
    engine.resources().addClip("Effects/click", click);
    prefs().setInt("Sound", 1);
    load();
    frames(3);
    engine.find("PauseButton")->getComponent<Button>()->click();
    // 20 frames are about 0.33 s, longer than the 0.3 s clip, so a click from opening the panel is
    // over and the one checked below comes from Resume.
    frames(20);
    engine.find("pausePanel")->findChild("Resume")->getComponent<Button>()->click();
    EXPECT_TRUE(effects()->isPlaying());
    EXPECT_EQ(effects()->clip, click);
}

} // namespace
} // namespace ld::test
