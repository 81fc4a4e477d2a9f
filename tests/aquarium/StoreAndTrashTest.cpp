/*
 * Checks buying entries with coins and throwing placed items into the bin. A purchase changes the
 * stored coins and the bought mark at once, while the label counts down to the new number over the
 * following frames. The bin takes only a placed item that is carried to it, then removes its
 * stored place and frees its entry on the shelf. Both groups write the store before the scene
 * opens and use the lowered shelf to reach the entries.
 */
#include "aquarium/AquariumFixture.h"

#include "audio/SoundManager.h"
#include "core/Audio.h"
#include "core/Resources.h"
#include "core/UIText.h"
#include "progress/PositionText.h"

namespace ld::test {
namespace {

struct StoreTest : AquariumFixture {
    void openWith(int coins) {
        // The coins are stored before open(), so the label already shows them when the scene
        // starts.
        store.setInt(std::string(keys::kCoinCount), coins);
        open();
        shelfDown();
    }
    std::string label() { return storeOps()->goldText->text; }
};

TEST_F(StoreTest, EnoughCoinsBuyTheEntryAndTheLabelCountsDown) {
    // Exactly the price, so having just enough must do. The next test has 11, one too few.
    openWith(12);
    EXPECT_EQ(label(), "12");
    GameObject* e = entry("braincoral");
    ASSERT_EQ(AquariumStoreOperations::priceOf(*e), 12);
    tap(centreOf(e));
    EXPECT_EQ(store.getInt(std::string(keys::kCoinCount)), 0) << "stored at once";
    EXPECT_EQ(store.getInt(keys::aquariumBought("braincoral")), 1);
    EXPECT_FALSE(e->child(0)->activeSelf());
    EXPECT_TRUE(areaOn(e));
    EXPECT_EQ(storeOps()->gold, 0);
    // The label runs down through the numbers between, never back up, and ends at 0.
    int last = 12, shown = 0;
    // The loop runs longer than the whole count, and it looks at the label in each frame, so even
    // a single step upwards is caught.
    for (int i = 0; i < 62; ++i) {
        frames(1);
        const int now = std::stoi(label());
        EXPECT_LE(now, last);
        if (now != last) ++shown;
        last = now;
    }
    EXPECT_EQ(label(), "0");
    // At least four changes, so a label that jumps from 12 straight to 0 fails.
    EXPECT_GT(shown, 3);
    // Bought for good: the next visit finds it free of its tag and draggable.
    open();
    EXPECT_FALSE(entry("braincoral")->child(0)->activeSelf());
    EXPECT_TRUE(areaOn(entry("braincoral")));
    // It is now the only bought entry, and bought entries stand in front.
    EXPECT_EQ(entryNames()[0], "braincoral");
}

TEST_F(StoreTest, TooFewCoinsShakeTheDisplayAndChangeNothing) {
    openWith(11);
    GameObject* display = find("CoinDisplay");
    const Vec3 rest = display->localScale();
    tap(centreOf(entry("braincoral")));
    bool shook = false;
    for (int i = 0; i < 30; ++i) {
        frames(1);
        // Looked at in each frame, because a shaking display can pass through its resting size at
        // the moment of a single check.
        if (display->localScale().x != rest.x || display->localScale().y != rest.y) shook = true;
    }
    EXPECT_TRUE(shook);
    seconds(1.0f);
    // Compared exactly: the shake has to put the old scale back, or small errors would add up over
    // many refused purchases.
    EXPECT_EQ(display->localScale().x, rest.x);
    EXPECT_EQ(display->localScale().y, rest.y);
    EXPECT_EQ(store.getInt(std::string(keys::kCoinCount)), 11);
    EXPECT_FALSE(store.hasKey(keys::aquariumBought("braincoral")));
    EXPECT_TRUE(entry("braincoral")->child(0)->activeSelf());
    EXPECT_FALSE(areaOn(entry("braincoral")));
    EXPECT_EQ(label(), "11");
}

TEST_F(StoreTest, ASecondPurchaseDuringTheCountStartsFromTheNumberShown) {
    openWith(10);
    ASSERT_EQ(AquariumStoreOperations::priceOf(*entry("vase")), 3);
    ASSERT_EQ(AquariumStoreOperations::priceOf(*entry("chest")), 4);
    tap(centreOf(entry("vase")));
    frames(10);
    const int shown = std::stoi(label());
    EXPECT_LT(shown, 10);
    // The vase costs 3, so the count runs from 10 to 7. Strictly between them means it is still
    // under way when the chest is tapped.
    EXPECT_GT(shown, 7);
    tap(centreOf(entry("chest")));
    EXPECT_EQ(store.getInt(std::string(keys::kCoinCount)), 3);
    frames(1);
    // The second count goes from the number shown to 3, which is 10 - 3 - 4. Starting again from
    // 10 could make the label climb.
    EXPECT_LE(std::stoi(label()), shown);
    seconds(1.1f);
    EXPECT_EQ(label(), "3");
    EXPECT_EQ(storeOps()->currentVal, 3);
}

TEST_F(StoreTest, OnlyALockedFreeEntryIsBoughtAndAnUnreadablePriceBuysNothing) {
    openWith(50);
    // A free entry costs nothing.
    tap(centreOf(entry("kelp")));
    EXPECT_EQ(store.getInt(std::string(keys::kCoinCount)), 50);
    // Tapping a bought entry again charges nothing more.
    tap(centreOf(entry("vase")));
    tap(centreOf(entry("vase")));
    // 50 - 3 = 47: the vase is charged once, and the second tap finds it unlocked.
    EXPECT_EQ(store.getInt(std::string(keys::kCoinCount)), 47);
    // A damaged price tag.
    GameObject* castle = entry("castle");
    castle->child(0)->child(0)->getComponent<Text>()->text = "lots";
    // Called directly with the entry, so that the damaged price is what decides. The price is read
    // from the tag's text, and one without a number must not count as 0, or the castle would be
    // free.
    storeOps()->openItem(*castle);
    EXPECT_EQ(store.getInt(std::string(keys::kCoinCount)), 47);
    EXPECT_TRUE(castle->child(0)->activeSelf());
    EXPECT_EQ(count("Aquarium - no price on castle"), 1);
}

struct TrashTest : AquariumFixture {
    // Kept by the test so that the clip the sound source ends up with can be compared with this
    // very object.
    std::shared_ptr<AudioClip> click = std::make_shared<AudioClip>();
    void SetUp() override {
        AquariumFixture::SetUp();
        store.setInt(std::string(keys::kSound), 1);
        store.setInt(std::string(keys::kMusic), 1);
    }
    // Does the work of open() by hand, because the click clip must be among the resources before
    // the scene loads. The preferences are also set before loading, since the scene builds its
    // items from them. A second call replaces the engine and so starts a new visit on the same
    // store.
    void openWithClick() {
        engine.reset();
        engine = std::make_unique<Engine>(EngineConfig{width, height, 3, data.path()});
        engine->setPreferences(&store);
        click->length = 0.2f;
        engine->resources().addClip("Effects/click", click);
        registerGameScenes(*engine);
        engine->loadSceneNow("Aquarium");
        frames(1);
        shelfDown();
    }
    Vec3 binAt() { return bin()->position(); }
    float binScale() { return bin()->localScale().x; }
};

TEST_F(TrashTest, AnItemHeldOverTheBinSwellsItAndTakenAwayItShrinksBack) {
    openWithClick();
    GameObject* rock = pullOut("rock", {-2, -1, 0});
    ASSERT_TRUE(rock);
    pressAndMove(screenOf(rock->position()), screenOf(binAt()), 10);
    // The finger stays down on the bin while the swelling runs to its end. The next move continues
    // the same hold, and the release comes only after the bin has shrunk, away from it.
    seconds(1.2f);
    EXPECT_NEAR(binScale(), AquariumTrashController::kOpenScale, 1e-4f);
    pressAndMove(screenOf(binAt()), screenOf({-2, -1, 0}), 10);
    seconds(0.4f);
    EXPECT_NEAR(binScale(), AquariumTrashController::kRestScale, 1e-4f);
    release(screenOf({-2, -1, 0}));
    EXPECT_EQ(placed().size(), 1u);
}

TEST_F(TrashTest, LettingGoOverTheBinForgetsTheItemAndFreesItsEntry) {
    store.setInt(keys::aquariumBought("castle"), 1);
    store.setString(keys::aquariumPlaced("castle"), "-3,0,-1");
    openWithClick();
    GameObject* castle = find("castle_item");
    ASSERT_TRUE(castle);
    drag(screenOf(castle->position()), screenOf(binAt()), 12);
    frames(2);
    EXPECT_FALSE(find("castle_item"));
    // The place is removed at the drop and not at leaving, unlike a new place, which waits until
    // then.
    EXPECT_FALSE(store.hasKey(keys::aquariumPlaced("castle")));
    EXPECT_EQ(store.getInt(keys::aquariumBought("castle")), 1) << "bought stays bought";
    EXPECT_TRUE(interactable(entry("castle")));
    EXPECT_TRUE(areaOn(entry("castle")));
    auto* sound = find("Sound")->getComponent<AudioSource>();
    EXPECT_EQ(sound->clip, click);
    seconds(0.5f);
    EXPECT_NEAR(binScale(), AquariumTrashController::kRestScale, 1e-4f);
    leave();
    // Leaving saves the placed items, so this makes sure that the discarded one is not written
    // back.
    EXPECT_FALSE(store.hasKey(keys::aquariumPlaced("castle")));
    open();
    EXPECT_FALSE(find("castle_item"));
    EXPECT_TRUE(interactable(entry("castle")));
}

TEST_F(TrashTest, ACopyPulledStraightOntoTheBinStays) {
    openWithClick();
    // The copy is let go over the bin while still coming from the shelf, so it becomes a placed
    // item there and is not thrown away.
    GameObject* copy = pullOut("kelp", binAt());
    ASSERT_TRUE(copy);
    // A press and release elsewhere must not make the bin take what already lies on it.
    tap(screenOf({0, 0, 0}));
    frames(2);
    EXPECT_TRUE(find("kelp_item"));
    EXPECT_NEAR(binScale(), AquariumTrashController::kRestScale, 1e-4f);
}

TEST_F(TrashTest, AnItemLyingUnderTheBinGoesOnlyWhenItIsCarriedThere) {
    // Placed on a wider screen where the bin stood elsewhere.
    openWithClick();
    const Vec3 under = binAt();
    leave();
    // Written between two visits, so the next one builds the shell right at the bin without any
    // drag.
    store.setString(keys::aquariumPlaced("shell"), positionText(under));
    openWithClick();
    ASSERT_TRUE(find("shell_item"));
    tap(screenOf({0, 0, 0}));
    tap(screenOf({-3, 2, 0}));
    frames(2);
    EXPECT_TRUE(find("shell_item")) << "a tap elsewhere throws nothing away";
    EXPECT_TRUE(store.hasKey(keys::aquariumPlaced("shell")));
    // Picked up where it lies and let go again, it goes.
    drag(screenOf(under), screenOf(under + Vec3{0.2f, 0.1f, 0}), 4);
    frames(2);
    EXPECT_FALSE(find("shell_item"));
    EXPECT_FALSE(store.hasKey(keys::aquariumPlaced("shell")));
}

} // namespace
} // namespace ld::test
