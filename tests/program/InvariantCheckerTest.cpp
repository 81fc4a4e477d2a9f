/*
 * Runs an InvariantChecker over a small live scene and breaks one rule at a time, then plays
 * within the rules to show that nothing is reported. Preference writes pass through
 * WatchedPreferences, whose listener hands them to the checker before they are stored; positions,
 * object counts, the found-objects file and the way back are looked at after each engine frame. A
 * broken rule turns ok() false and leaves one line in reason(). The checker must begin before the
 * listener is set and before frames run.
 */
#include "app/InvariantChecker.h"
#include "app/WatchedPreferences.h"
#include "common/TempDir.h"
#include "core/Camera.h"
#include "core/Engine.h"
#include "core/UI.h"
#include "progress/HiddenObjectsFile.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <limits>

using namespace ld;

namespace {

// A tiny scene with a back button, a few objects and a store the checker watches.
struct Tiny {
    // Declaration order matters in this struct: the engine's configuration and the checker both
    // take the folder's path, prefs wraps inner, and the checker takes the engine, so each must
    // come after what it uses.
    test::TempDir data;
    Engine engine{EngineConfig{800, 600, 1, data.path()}};
    MemoryPreferences inner;
    WatchedPreferences prefs{inner};
    InvariantChecker checker;
    GameObject* canvas = nullptr;
    GameObject* back = nullptr;
    // False while the scene callback runs inside loadSceneNow, true afterwards. It tells element()
    // which way to create an object.
    bool built = false;

    // The finished scene holds four objects: camera, canvas, back button and diver. The pile-up
    // case counts from that number, so an object added here changes its expected text.
    explicit Tiny(const std::string& scene = "GamePlay1", InvariantChecker::Limits limits = smallLimits())
        : checker(engine, data.path(), limits) {
        engine.setPreferences(&prefs);
        engine.registerScene(scene, [this](Scene& s) {
            s.createObject("Main Camera")->addComponent<Camera>();
            canvas = s.createObject("Canvas");
            canvas->addComponent<Canvas>();
            back = button("BackButton", "BackButton", {-400, 300, 0});
            s.createObject("Diver")->setLocalPosition({1, 2, 0});
        });
        engine.loadSceneNow(scene);
        built = true;
    }
    // A pressable element on the canvas.
    GameObject* element(const std::string& name, Vec3 at, Vec2 size = {150, 150}) {
        // During the build the child is made through Scene, afterwards through the engine. Either
        // way it joins the end of the canvas, so a later element lies on top of the earlier ones
        // it overlaps.
        GameObject* o = built ? engine.createObject(name, canvas) : Scene::createChild(*canvas, name);
        o->setLocalPosition(at);
        o->addComponent<RectSize>(size.x, size.y);
        o->addComponent<Image>();
        return o;
    }
    GameObject* button(const std::string& name, const std::string& tag, Vec3 at) {
        GameObject* o = element(name, at);
        o->tag = tag;
        o->addComponent<Button>();
        return o;
    }
    // Limits short enough to be reached in a few simulated seconds: at 60 frames a second,
    // settling takes 30 frames and the way-back grace 60. With a start of 4 objects, the tests
    // below expect 18 to pass and 34 to fail. The found list is read on every frame, so a bad file
    // shows up at once.
    static InvariantChecker::Limits smallLimits() {
        InvariantChecker::Limits l;
        l.settleSeconds = 0.5;
        l.growthFactor = 2;
        l.slack = 10;
        l.wayBackGraceSeconds = 1;
        l.foundListEveryFrames = 1;
        return l;
    }
    void start() {
        // Comes first so that values already in the store are known before any write is judged;
        // the case with 12 fish stored beforehand makes no write at all.
        checker.begin(inner);
        prefs.setListener([this](const std::string& k, const PreferencesStore::Value* v) {
            // The checker gets inner while it still holds the old value, which lets it compare the
            // two, as in "set to 6 from 1".
            checker.written(inner, k, v);
        });
    }
    // Advances the engine before each check, so the checker sees the state a frame leaves behind.
    // The loop ends at the first broken rule, and does nothing if a write has already broken one.
    void frames(int n) {
        for (int i = 0; i < n && checker.ok(); ++i) {
            engine.frame(1.0f / 60.0f);
            checker.checkFrame(1.0 / 60.0);
        }
    }
};

// Either function may be empty and is then skipped. A case with only `before` tests what the
// checker finds in the store by itself.
struct BrokenCase {
    const char* what;
    std::function<void(Tiny&)> before; // on the store and folder, before the run starts
    std::function<void(Tiny&)> during; // in the running scene
    const char* reason;                // a part of the one-line reason
};

TEST(InvariantChecker, CatchesEachRuleBrokenOnPurpose) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const std::vector<BrokenCase> cases = {
        {"eleven fish in an area", nullptr, [](Tiny& t) { t.prefs.setInt("fishCount_GamePlay1", 11); },
         "\"fishCount_GamePlay1\" set to 11, outside 0 to 10"},
        {"a fish counter below zero", nullptr, [](Tiny& t) { t.prefs.setInt("fishCount_GamePlay3", -1); },
         "\"fishCount_GamePlay3\" set to -1, outside 0 to 10"},
        {"four hidden objects", nullptr, [](Tiny& t) { t.prefs.setInt("objectCount_GamePlay2", 4); },
         "\"objectCount_GamePlay2\" set to 4, outside 0 to 3"},
        {"a counter stored as text", nullptr, [](Tiny& t) { t.prefs.setString("objectCount_GamePlay2", "2"); },
         "\"objectCount_GamePlay2\" holds text"},
        {"coins overspent", nullptr, [](Tiny& t) { t.prefs.setInt("coinCount", -3); },
         "\"coinCount\" set to -3, outside 0 to"},
        {"coins from nowhere", [](Tiny& t) { t.inner.setInt("coinCount", 2); },
         [](Tiny& t) {
             // From the stored 2, one more is a collected coin and any drop is spending, so 3 and
             // 1 pass. The step from 1 to 6 adds five at once and must fail.
             t.prefs.setInt("coinCount", 3); // a coin collected
             t.prefs.setInt("coinCount", 1); // two spent
             t.prefs.setInt("coinCount", 6);
         },
         "\"coinCount\" set to 6 from 1 in one write: more than the one coin collected"},
        {"coins in a fresh store", nullptr, [](Tiny& t) { t.prefs.setInt("coinCount", 2); },
         "set to 2 from 0 in one write"},
        {"coins from nowhere after a kept game came back", nullptr,
         [](Tiny& t) {
             // After a delete, the next write sets a new starting amount, so 70 passes although it
             // is far more than one coin. The rule then applies again: 70 to 75 fails. Without a
             // delete a missing counter counts as 0, which is why the fresh store above refuses 2.
             t.prefs.deleteKey("coinCount");
             t.prefs.setInt("coinCount", 70);
             t.prefs.setInt("coinCount", 75);
         },
         "set to 75 from 70 in one write"},
        {"a placed item nowhere", nullptr, [](Tiny& t) { t.prefs.setString("aquarium_rock_item", "1.5,NaN,0"); },
         "\"aquarium_rock_item\" holds \"1.5,NaN,0\", which is no position text"},
        {"a placed item at two numbers", nullptr, [](Tiny& t) { t.prefs.setString("aquarium_rock_item", "1,2"); },
         "which is no position text"},
        {"a language the game does not speak", nullptr, [](Tiny& t) { t.prefs.setString("GameLanguage", "de"); },
         "\"GameLanguage\" holds no language of the game"},
        {"a fish found as something else", nullptr, [](Tiny& t) { t.prefs.setString("fish7", "ok"); },
         "\"fish7\" holds something other than \"OK\""},
        {"a bad value already stored", [](Tiny& t) { t.inner.setInt("fishCount_GamePlay4", 12); }, nullptr,
         "\"fishCount_GamePlay4\" set to 12"},
        {"an object found twice", nullptr,
         [](Tiny& t) {
             // Goes straight to the file, past the preferences, so no listener hears of it and the
             // check made on frames has to find it.
             HiddenObjectsFile::write(t.data.path(), {"hidden_1", "hidden_4", "hidden_1"});
         },
         "the found-objects list holds hidden_1 twice"},
        {"a found-objects list that cannot be read", nullptr,
         [](Tiny& t) { std::ofstream(HiddenObjectsFile::path(t.data.path())) << "scribbles"; },
         "the found-objects list cannot be read"},
        {"an object at NaN", nullptr,
         [nan](Tiny& t) {
             t.engine.find("Diver")->setLocalPosition({nan, 0, 0});
         },
         "object Diver in GamePlay1 stands at (nan"},
        {"an object pushed to infinity", nullptr,
         [inf](Tiny& t) {
             // The bad number sits on a child of the diver, so looking at root objects alone would
             // miss it. The expected text stops at the bracket and leaves open how the coordinates
             // print.
             GameObject* child = t.engine.createObject("Bubble", t.engine.find("Diver"));
             child->setLocalPosition({0, inf, 0});
         },
         "object Bubble in GamePlay1 stands at ("},
        {"objects that pile up", nullptr,
         [](Tiny& t) {
             // 40 frames are about 0.67 s, beyond the 0.5 s of settling, so the starting count is
             // fixed at 4. The 30 sparks then make 34; added earlier, they could have counted as
             // part of the start.
             t.frames(40); // past the settling time
             for (int i = 0; i < 30; ++i) t.engine.createObject("Spark(Clone)");
         },
         "scene GamePlay1 holds 34 objects, up from 4 in its first seconds"},
        {"the back button gone for good", nullptr, [](Tiny& t) { t.back->setActive(false); },
         "scene GamePlay1 has had no way back"},
        {"a back button that does nothing", nullptr,
         [](Tiny& t) { t.back->getComponent<Button>()->setInteractable(false); }, "has had no way back"},
        {"a back button under a panel without a closer", nullptr,
         [](Tiny& t) {
             // Centred at 0,0 and 3000 wide by 2000 high, it reaches well past the back button at
             // -400,300 and, being added later, covers it.
             t.element("Panel", {0, 0, 0}, {3000, 2000});
         },
         "has had no way back"},
        {"a panel's closer under another panel", nullptr,
         [](Tiny& t) {
             t.back->setActive(false);
             t.button("Resume", "CloseButton", {0, 0, 0});
             // Added after the closer, so it covers the one button that could have led back.
             t.element("Question", {0, 0, 0}, {3000, 2000});
         },
         "has had no way back"},
    };
    for (const BrokenCase& c : cases) {
        SCOPED_TRACE(c.what);
        // A new scene, store and folder for each case, so one broken rule can't hide or cause
        // another.
        Tiny t;
        if (c.before) c.before(t);
        t.start();
        if (c.during) c.during(t);
        // 120 frames are 2 s, enough to outlast both the settling time and the 1 s grace. Cases
        // broken by a write return from here at once.
        t.frames(120);
        ASSERT_FALSE(t.checker.ok());
        EXPECT_NE(t.checker.reason().find(c.reason), std::string::npos) << t.checker.reason();
        EXPECT_EQ(t.checker.reason().find('\n'), std::string::npos);
    }
}

TEST(InvariantChecker, PlayThatKeepsTheRulesPasses) {
    Tiny t;
    t.inner.setInt("coinCount", 4);
    HiddenObjectsFile::write(t.data.path(), {"hidden_0", "hidden_3"});
    t.start();
    t.frames(60);
    // Ends on 10, the highest count allowed; 11 is refused in the test above.
    for (int i = 1; i <= 10; ++i) t.prefs.setInt("fishCount_GamePlay1", i);
    t.prefs.setInt("objectCount_GamePlay1", 3);
    t.prefs.setInt("coinCount", 5);
    t.prefs.setInt("coinCount", 0); // all spent at once is fine
    t.prefs.setInt("coinCount", 1);
    // Without this delete the jump from 1 to 70 would be coins from nowhere.
    t.prefs.deleteKey("coinCount"); // a grown-up brings a kept game back
    t.prefs.setInt("coinCount", 70);
    t.prefs.setInt("coinCount", 71);
    // Exponent form and negative numbers count as position text too.
    t.prefs.setString("aquarium_rock_item", "-3.5,1E-05,-1");
    t.prefs.setString("fish3", "OK");
    t.prefs.deleteKey("aquarium_rock_item");
    t.prefs.setString("SomethingElse", "anything"); // not a key the game reads
    // A panel that puts the back button away, shorter than the grace: then its closer.
    t.back->setActive(false);
    // Half a second without a way back, inside the 1 s grace.
    t.frames(30);
    t.back->setActive(true);
    t.frames(10);
    t.back->setActive(false);
    t.element("Panel", {0, 0, 0}, {3000, 2000});
    t.button("Resume", "CloseButton", {0, 0, 0}); // on the panel
    // A handful of objects come and go: no pile-up.
    for (int i = 0; i < 12; ++i) t.engine.createObject("Bubble(Clone)");
    // Two seconds with the back button off, so the closer has to count as the way back. The scene
    // now holds 4 + 2 + 12 = 18 objects, which must still pass.
    t.frames(120);
    EXPECT_TRUE(t.checker.ok()) << t.checker.reason();
}

TEST(InvariantChecker, SomeScreensNeedNoWayBack) {
    for (const char* scene : {"Splash", "Menu"}) {
        Tiny t(scene);
        t.back->setActive(false);
        t.start();
        // Three seconds, three times the grace: a screen that needed a way back would have failed
        // by now.
        t.frames(180);
        EXPECT_TRUE(t.checker.ok()) << scene << ": " << t.checker.reason();
    }
    // A running endless game ends by itself: no closer needed.
    Tiny t("GamePlay3");
    t.element("GameArea", {0, 0, 0}, {3000, 2000}); // over the back button
    t.start();
    t.frames(180);
    EXPECT_TRUE(t.checker.ok()) << t.checker.reason();
}

TEST(WatchedPreferences, TellsOfEveryWriteBeforeTheStoreHasIt) {
    MemoryPreferences inner;
    WatchedPreferences watched(inner);
    std::vector<std::string> heard;
    watched.setListener([&](const std::string& key, const PreferencesStore::Value* v) {
        // Asks inner from inside the callback. "new" on a first write and "had" on a delete show
        // that the store has not changed yet.
        std::string before = inner.hasKey(key) ? "had" : "new";
        // A null value means the key is being deleted; otherwise it holds a 32-bit integer or
        // text.
        std::string now = !v                                         ? "deleted"
                          : std::holds_alternative<std::int32_t>(*v) ? std::to_string(std::get<std::int32_t>(*v))
                                                                     : std::get<std::string>(*v);
        heard.push_back(key + " " + before + " " + now);
    });
    watched.setInt("coinCount", 1);
    // Writing the same value again must still be heard, now with "had", since the first write has
    // reached the store by then.
    watched.setInt("coinCount", 1);
    watched.setString("fish1", "OK");
    watched.deleteKey("fish1");
    EXPECT_EQ(heard,
              (std::vector<std::string>{"coinCount new 1", "coinCount had 1", "fish1 new OK", "fish1 had deleted"}));
    EXPECT_EQ(inner.getInt("coinCount"), 1);
    EXPECT_FALSE(watched.hasKey("fish1"));
}

} // namespace
