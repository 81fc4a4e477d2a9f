/*
 * Steps fish spawners through single frames of a sixtieth of a second, first in a bare scene and
 * then in the real aquarium. The tests write discovered fish to the preferences before loading,
 * then build the scene, run frames and look at what was sent. In the bare scene a sent fish
 * becomes a child of the spawner, so counting children tells whether one is under way. In the
 * aquarium the fish are found by component and tag instead, and taps check that they talk while
 * the saved values stay unchanged.
 */
#include "aquarium/AquariumFixture.h"

#include "aquarium/AquariumFishSpawner.h"
#include "audio/SoundManager.h"
#include "core/Animation.h"
#include "core/Audio.h"
#include "core/Resources.h"
#include "level/FishItem.h"
#include "scenes/FishTemplates.h"

#include <functional>

namespace ld::test {
namespace {

// A tank of its own: a camera and one spawner, set up by the test.
struct SpawnerTest : ::testing::Test {
    // The folder and the store come before the engine, which is given the path of one and the
    // address of the other; members are destroyed in reverse order, so both outlive it.
    TempDir data;
    MemoryPreferences store;
    Engine engine{EngineConfig{1366, 768, 1, data.path()}};
    GameObject* spawner = nullptr;

    void SetUp() override {
        engine.setPreferences(&store);
        registerGameScenes(engine);
    }
    // Writes "OK" under "fish" and the number, so 8 is saved as "fish8".
    void discover(int n) { store.setString("fish" + std::to_string(n), "OK"); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine.frame(1.0f / 60.0f);
    }
    // The setup runs while the scene is being built, after the spawner has its component and
    // before any frame, so the spawner first updates with the test's values. Each load points
    // `spawner` at the new scene's object; pointers taken from an earlier tank must not be used
    // afterwards.
    AquariumFishSpawner* load(Vec3 at, std::function<void(Scene&, GameObject&, AquariumFishSpawner&)> setup) {
        engine.registerScene("Tank", [this, at, setup](Scene& s) {
            s.createObject("Main Camera")->addComponent<Camera>();
            spawner = s.createObject("Spawner");
            spawner->setLocalPosition(at);
            auto* sp = spawner->addComponent<AquariumFishSpawner>();
            setup(s, *spawner, *sp);
        });
        engine.loadSceneNow("Tank");
        return spawner->getComponent<AquariumFishSpawner>();
    }
    // The range is half open: 3 and 4 leave fish 3 alone, and 5 and 5 leave nothing.
    AquariumFishSpawner* moving(Vec3 at, int first, int end, float speed = 2) {
        return load(at, [first, end, speed](Scene&, GameObject&, AquariumFishSpawner& sp) {
            sp.startIndexInclusive = first;
            sp.endIndexExclusive = end;
            sp.speedConst = speed;
        });
    }
    GameObject* fish() { return spawner->child(0); }
    // Frames until the spawner sends a fish (at most `limit`); -1 when none comes.
    int framesUntilSent(int limit) {
        // Counting starts at 1, so the result is the number of frames run. The spawner must be
        // empty beforehand, or a fish already there would give 1.
        for (int i = 1; i <= limit; ++i) {
            frames(1);
            if (spawner->childCount() > 0) return i;
        }
        return -1;
    }
};

TEST_F(SpawnerTest, AStaticSpawnerHidesItsUndiscoveredFishOfTheList) {
    discover(8);
    load({}, [](Scene& s, GameObject& self, AquariumFishSpawner& sp) {
        sp.isStatic = true;
        // Children keep the order of placing: child 0 is fish 6, child 1 is fish 8 and child 2 is
        // fish 1. Only 8 is discovered, so 6 and 1 differ just in being on the list or not.
        placeFish(s, self, 6, -2, 0, false);
        placeFish(s, self, 8, 2, 0, false);
        placeFish(s, self, 1, 0, 2, false); // not one of the list: never hidden
    });
    frames(1);
    EXPECT_FALSE(spawner->child(0)->activeSelf());
    EXPECT_TRUE(spawner->child(1)->activeSelf());
    EXPECT_TRUE(spawner->child(2)->activeSelf());
    frames(120);
    EXPECT_EQ(spawner->childCount(), 3) << "a static spawner sends nothing";
}

TEST_F(SpawnerTest, AMovingSpawnerTriesOneNumberAFrameInARing) {
    discover(3);
    moving({-4, 0, 0}, 0, 5);
    // 0 has no fish, 1 and 2 are not discovered, 3 goes.
    EXPECT_EQ(framesUntilSent(20), 4);
    EXPECT_EQ(fish()->getComponent<FishItem>()->name, "fish3");
    frames(30);
    EXPECT_EQ(spawner->childCount(), 1) << "one fish at a time";
    engine.destroy(fish());
    // The destroyed fish is gone after this frame and no other has been sent in it, so the count
    // below begins with number 4.
    frames(1);
    ASSERT_EQ(spawner->childCount(), 0);
    // 4, 0, 1, 2, then 3 again on the fifth frame.
    EXPECT_EQ(framesUntilSent(20), 5);
}

TEST_F(SpawnerTest, AFishCrossesToTheMirrorPointAndGoesThere) {
    discover(3);
    // With fish 3 the only number in range, the first frame already sends it. Starting at x 4, it
    // must end at -4 at the same height.
    moving({4, 1.5f, 0}, 3, 4, 6);
    frames(1);
    GameObject* f = fish();
    ASSERT_TRUE(f);
    auto* item = f->getComponent<FishItem>();
    EXPECT_FLOAT_EQ(f->position().x, 4);
    EXPECT_FLOAT_EQ(f->position().y, 1.5f);
    EXPECT_LT(f->localScale().x, 0) << "sent leftwards from the right, mirrored";
    EXPECT_FLOAT_EQ(item->endPos.x, -4);
    EXPECT_FLOAT_EQ(item->endPos.y, 1.5f);
    EXPECT_FLOAT_EQ(item->speedConst, 6);
    EXPECT_TRUE(item->startFlag);
    EXPECT_TRUE(item->destroyFlag);
    EXPECT_FALSE(f->child(1)->activeSelf()) << "no marker in the aquarium";
    EXPECT_EQ(f->getComponent<Animator>()->triggerCount("swim"), 1);
    // The next fish would be fish 3 as well and may take the same child slot before the loop
    // looks, so a changed id also counts as gone. The id is copied now because the object may not
    // exist later.
    const std::uint64_t first = f->id();
    bool gone = false;
    for (int i = 0; i < 180 && !gone; ++i) {
        frames(1);
        gone = spawner->childCount() == 0 || spawner->child(0)->id() != first;
    }
    EXPECT_TRUE(gone) << "the fish removes itself at the far side";
}

TEST_F(SpawnerTest, AFishThatCrossesEndsTenUnitsLowerAndTheLeftSideSendsItUnmirrored) {
    discover(3);
    // The flag is set on the template because the fish does not exist yet, and it must be set
    // before the frame that sends it. The end height is then 2 - 10 = -8, while x still mirrors
    // from -4 to 4.
    loadTemplate("Fish/fish3")->getComponent<FishItem>()->crossFish = true;
    moving({-4, 2, 0}, 3, 4);
    frames(1);
    ASSERT_TRUE(fish());
    EXPECT_GT(fish()->localScale().x, 0);
    EXPECT_FLOAT_EQ(fish()->getComponent<FishItem>()->endPos.x, 4);
    EXPECT_FLOAT_EQ(fish()->getComponent<FishItem>()->endPos.y, -8);
}

TEST_F(SpawnerTest, StaticFishAndAnEmptyRangeAreNeverSent) {
    discover(6);
    discover(8);
    // 6 and 8 are discovered but stand still, and 7 is not discovered. At one number a frame, 120
    // frames go round these three 40 times.
    moving({-4, 0, 0}, 6, 9);
    EXPECT_EQ(framesUntilSent(120), -1);
    // A range that holds nothing sends nothing, even its first number.
    discover(5);
    moving({-4, 0, 0}, 5, 5);
    EXPECT_EQ(framesUntilSent(60), -1);
}

// The real aquarium with some fish discovered.
struct AquariumFishTest : AquariumFixture {
    std::shared_ptr<AudioClip> voice = std::make_shared<AudioClip>();
    std::shared_ptr<AudioClip> standingVoice = std::make_shared<AudioClip>();
    // Does what the fixture's open() does, but adds the two clips to the new engine's resources
    // before the scene loads, since a fresh engine does not have them.
    void openWithVoices() {
        store.setInt(std::string(keys::kSound), 1);
        engine.reset();
        engine = std::make_unique<Engine>(EngineConfig{width, height, 3, data.path()});
        engine->setPreferences(&store);
        voice->length = standingVoice->length = 3;
        engine->resources().addClip("Sound_Info_0/fish1", voice);
        engine->resources().addClip("Sound_Info_0/fish8", standingVoice);
        registerGameScenes(*engine);
        engine->loadSceneNow("Aquarium");
        frames(2);
    }
    std::vector<FishItem*> swimming() {
        std::vector<FishItem*> out;
        engine->forEachLive([&out](GameObject& o) {
            // The tag keeps the standing fish out: discovered ones are active and have a FishItem
            // too.
            if (auto* f = o.getComponent<FishItem>(); f && o.tag == "BigFish" && o.activeInHierarchy())
                out.push_back(f);
        });
        return out;
    }
};

TEST_F(AquariumFishTest, DiscoveredFishSwimAndUndiscoveredStandingFishAreHidden) {
    for (int n : {1, 6, 8, 12}) store.setString("fish" + std::to_string(n), "OK");
    openWithVoices();
    frames(10); // the lane of 8 to 14 passes 8, 9, 10 and 11 first
    std::vector<std::string> names;
    for (FishItem* f : swimming()) names.push_back(f->name);
    // Sorted because the walk over live objects promises no order by fish number.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"fish1", "fish12"})) << "6 and 8 stand still instead";
    GameObject* standing = find("StaticFish");
    for (auto& c : standing->children()) {
        const std::string& n = c->getComponent<FishItem>()->name;
        SCOPED_TRACE(n);
        EXPECT_EQ(c->activeSelf(), n == "fish6" || n == "fish8");
        if (c->activeSelf()) {
            EXPECT_FALSE(c->child(1)->activeSelf()) << "a discovered fish shows no marker";
        }
    }
}

TEST_F(AquariumFishTest, ATouchedFishTalksButNothingIsCounted) {
    store.setString("fish1", "OK");
    store.setString("fish8", "OK");
    openWithVoices();
    // A copy, taken once the aquarium is open, so anything saved while opening does not count as a
    // change.
    const auto before = store.all();
    std::vector<FishItem*> fish = swimming();
    ASSERT_EQ(fish.size(), 1u);
    FishItem* swimmer = fish[0];
    frames(30);
    // The point is worked out just before the tap because the fish keeps moving.
    tap(screenOf(swimmer->gameObject().position()));
    EXPECT_TRUE(swimmer->isTalking());
    EXPECT_EQ(find("Sound")->getComponent<AudioSource>()->clip, voice);
    GameObject* standing = nullptr;
    for (auto& c : find("StaticFish")->children())
        if (c->getComponent<FishItem>()->name == "fish8") standing = c.get();
    ASSERT_TRUE(standing);
    tap(screenOf(standing->position()));
    // Both fish speak through the one source on "Sound", so the second clip replaces the first.
    EXPECT_EQ(find("Sound")->getComponent<AudioSource>()->clip, standingVoice);
    // Thirty more frames give a delayed write time to show in the comparison.
    seconds(0.5f);
    EXPECT_EQ(store.all(), before);
}

} // namespace
} // namespace ld::test
