// The four sea areas as built: the roster's fish in the area that owns them, the hiding
// places, coins, caves and sea life of each; the deep sea's cave on the left; and the last
// area, which opens no next area.
#include "LevelFixture.h"

#include "collectibles/GoldGenerator.h"
#include "level/CaveAreaController.h"
#include "level/FishGroupController.h"
#include "level/FishSpawner.h"
#include "level/OysterController.h"
#include "level/SmoothCamera2D.h"
#include "level/StarFishController.h"
#include "progress/Keys.h"
#include "scenes/FishRoster.h"
#include "shell/UIPanelController.h"

#include <set>

namespace ld::test {
namespace {

// Loads the real area scenes and holds what stands in them against fishRoster() and fixed minimum
// counts, then plays the fourth area through taps and fish counts. Tests load a scene, step some
// frames and read the outcome from scene objects, prefs and the fixture's move(), diver() and
// status(). Saved progress that a level should start from has to be written before load().
struct SeaAreasTest : LevelFixture {};

// What the scene of one area must show. caveOnLeft is compared only where cave is true, so its
// false for areas 2 and 3 says nothing.
struct Area {
    int number;
    bool cave, caveOnLeft;
};

TEST_F(SeaAreasTest, EachAreaHoldsItsOwnFishHidingPlacesCoinsAndSeaLife) {
    registerGameScenes(engine);
    const Area areas[] = {{1, true, false}, {2, false, false}, {3, false, false}, {4, true, true}};
    for (const Area& a : areas) {
        SCOPED_TRACE("GamePlay" + std::to_string(a.number));
        engine.loadSceneNow("GamePlay" + std::to_string(a.number));
        frames(2);
        std::set<int> swimming, placed;
        // A child with a spawner counts as a swimming fish, under its prefab's number; one without
        // a spawner but tagged StaticItem counts as placed, under its own name. Other children are
        // passed over.
        for (auto& c : engine.find("FishController")->children()) {
            if (auto* sp = c->getComponent<FishSpawner>()) {
                ASSERT_TRUE(sp->fishPrefab);
                // The number follows four letters: "Fish30" gives 30. A name with no digits there
                // makes stoi throw, which fails the test.
                swimming.insert(std::stoi(sp->fishPrefab->name.substr(4)));
            } else if (c->tag == "StaticItem") {
                placed.insert(std::stoi(c->name.substr(4)));
            }
        }
        // Comparing whole sets catches a missing fish as well as one that belongs to another area.
        std::set<int> rosterSwimming, rosterPlaced;
        for (const RosterFish& f : fishRoster())
            if (f.area == a.number) (f.placed ? rosterPlaced : rosterSwimming).insert(f.number);
        EXPECT_EQ(swimming, rosterSwimming);
        EXPECT_EQ(placed, rosterPlaced);
        EXPECT_EQ(swimming.size() + placed.size(), 10u);
        EXPECT_GE(engine.find("SpawnPositions")->children().size(), swimming.size());

        GameObject* hidden = engine.find("HiddenObjects");
        ASSERT_NE(hidden, nullptr);
        EXPECT_GE(hidden->findChild("Left")->children().size(), 10u);
        EXPECT_GE(hidden->findChild("Right")->children().size(), 10u);
        size_t coins = 0;
        engine.forEachLive([&](GameObject& o) {
            if (auto* g = o.getComponent<GoldGenerator>()) coins += g->objectList.size();
        });
        EXPECT_GE(coins, 15u) << "coins in every band";

        GameObject* mouth = engine.find("Area1");
        // Checked both ways: areas 2 and 3 must have no Area1 at all, and the side is read only
        // where one was found.
        EXPECT_EQ(mouth != nullptr, a.cave);
        if (mouth) {
            EXPECT_EQ(mouth->getComponent<CaveAreaController>()->isLeft, a.caveOnLeft);
        }

        EXPECT_NE(engine.find("FishGroupController"), nullptr);
        int stars = 0, oysters = 0;
        engine.forEachLive([&](GameObject& o) {
            stars += o.getComponent<StarFishController>() ? 1 : 0;
            oysters += o.getComponent<OysterController>() ? 1 : 0;
        });
        EXPECT_GT(stars, 0);
        EXPECT_GT(oysters, 0);
    }
}

TEST_F(SeaAreasTest, TheDeepSeasCaveOnTheLeftTakesTheDiverInAndLetsItOut) {
    load("GamePlay4");
    frames(2);
    auto* cave = engine.find("Area1")->getComponent<CaveAreaController>();
    GameObject& cam = engine.mainCamera()->gameObject();
    const float cameraX = cam.position().x;
    tapWorld({-13.5f, -12.0f, 0});
    // At most 1200 frames, 20 seconds at 60 a second; the assertion after the loop tells arrival
    // from running out of time.
    for (int i = 0; i < 60 * 20 && !move()->inCave; ++i) frames(1);
    ASSERT_TRUE(move()->inCave);
    // The numbers fit a room from x = -40.98 to -13.66: its middle is (-40.98 - 13.66) / 2 =
    // -27.32, where the camera must stand.
    EXPECT_NEAR(cam.position().x, -27.32f, 1e-3);
    EXPECT_LT(diver()->position().x, -13.66f);
    // Far outside the room on both axes, so the destination has to be pulled back to the room's
    // limits.
    tapWorld({-60.0f, -40.0f, 0});
    EXPECT_GE(move()->destination.x, -40.98f) << "held in the room";
    EXPECT_GE(move()->destination.y, -23.04f);

    tapWorld({-13.0f, -15.36f, 0}); // onto the way out
    for (int i = 0; i < 60 * 20 && cave->insideFlag; ++i) frames(1);
    ASSERT_FALSE(cave->insideFlag);
    EXPECT_FALSE(move()->inCave);
    EXPECT_GT(diver()->position().x, -13.66f);
    EXPECT_NEAR(cam.position().x, cameraX, 0.2f);
    EXPECT_TRUE(cam.getComponent<SmoothCamera2D>()->enabled());
}

// With all three objects found, the fifth fish opens no next area in the deep sea; the
// tenth unlocks its game and still stores the area's own key.
TEST_F(SeaAreasTest, TheLastAreaOpensNoNextAreaButItsGameAtTheTenthFish) {
    // Stored before the load, so the level starts at four fish and the single updateFishCount()
    // below makes five.
    prefs().setInt(keys::objectCount("GamePlay4"), 3);
    prefs().setInt(keys::fishCount("GamePlay4"), 4);
    load("GamePlay4");
    frames(2);
    status()->updateFishCount();
    frames(2);
    EXPECT_EQ(status()->fishCount, 5);
    EXPECT_FALSE(status()->nextStatus);
    EXPECT_EQ(prefs().getInt("GamePlay4"), 0);
    EXPECT_EQ(engine.find("levelCompletePanel"), nullptr);
    // Five more on top of the five already counted reach the tenth fish.
    for (int i = 0; i < 5; ++i) status()->updateFishCount();
    frames(2);
    GameObject* ready = engine.find("miniGameReadyPanel");
    ASSERT_NE(ready, nullptr);
    EXPECT_EQ(engine.find("levelCompletePanel"), nullptr);
    EXPECT_EQ(prefs().getInt("GamePlay4"), 1);
    EXPECT_EQ(prefs().getInt("GamePlay4_Mini"), 1);
    EXPECT_TRUE(engine.find("AquaCanvas")->child(0)->activeSelf()) << "the chest is open";
}

} // namespace
} // namespace ld::test
