/*
 * Plays finger gestures on the aquarium's shelf and on the items placed in the water, frame by
 * frame, through a running engine. SetUp opens the aquarium and lowers the shelf, so each test
 * starts with entries within reach. A pull on an entry makes a copy named with "_drag", and
 * letting go over the water renames it to "_item" and makes it a placed item. Positions reach the
 * store when the aquarium is left or the app is suspended, which is why several tests check a key
 * before and after that step.
 */
#include "aquarium/AquariumFixture.h"

#include "core/ModalPanels.h"
#include "progress/PositionText.h"

namespace ld::test {
namespace {

struct GestureTest : AquariumFixture {
    void SetUp() override {
        AquariumFixture::SetUp();
        open();
        shelfDown();
    }
    int savedLines() {
        // rfind with position 0 can match only at the start of the line, so a log line that merely
        // contains "Saved: " further on is not counted.
        return static_cast<int>(std::count_if(log.begin(), log.end(),
                                              [](const std::string& l) { return l.rfind("Saved: ", 0) == 0; }));
    }
};

TEST_F(GestureTest, ASidewaysSwipeScrollsTheShelfAndCopiesNothing) {
    const float before = content()->position().x;
    const Vec2 from = centreOf(entry("coral"));
    // The move is 60 across and 2 along the other axis, so a slight slant must still count as a
    // scroll and not as a pull.
    drag(from, from + Vec2{-60, 2}, 12);
    EXPECT_LT(content()->position().x, before - 0.5f);
    EXPECT_TRUE(placed().empty());
    EXPECT_TRUE(interactable(entry("coral")));
    EXPECT_TRUE(shelf()->scrolling);
}

TEST_F(GestureTest, AVerticalPullTakesOneCopyThatFollowsTheFinger) {
    const Vec2 from = centreOf(entry("coral"));
    const float shelfAt = content()->position().x;
    // Six units are enough to decide for a pull. No release follows, so the later move to {300,
    // 300} belongs to the same gesture and must carry this copy, not make another.
    pressAndMove(from, from + Vec2{0, -6}, 3);
    ASSERT_EQ(placed().size(), 1u);
    GameObject* copy = placed()[0];
    EXPECT_EQ(copy->name, "coral_drag");
    EXPECT_EQ(copy->tag, "Untagged");
    // While its copy is out, the entry neither reacts nor offers a press area, which keeps it to
    // one copy at a time.
    EXPECT_FALSE(interactable(entry("coral")));
    EXPECT_FALSE(areaOn(entry("coral")));
    pressAndMove(from + Vec2{0, -6}, {300, 300}, 6);
    EXPECT_EQ(placed().size(), 1u) << "one copy per pull";
    const Vec3 finger = worldOf({300, 300});
    EXPECT_NEAR(copy->position().x, finger.x, 1e-3f);
    EXPECT_NEAR(copy->position().y, finger.y, 1e-3f);
    // Only x and y come from the finger. The copy gets a depth of its own, -1.
    EXPECT_FLOAT_EQ(copy->position().z, -1);
    EXPECT_NEAR(content()->position().x, shelfAt, 0.05f) << "a pull does not scroll";
    release({300, 300});
    EXPECT_EQ(copy->name, "coral_item");
    // Letting go of a copy puts the shelf back to scrolling, so the next gesture is judged afresh.
    // A pull that caught nothing does not do this, as a later test shows.
    EXPECT_TRUE(shelf()->scrolling);
    EXPECT_TRUE(shelf()->spawnFlag);
}

TEST_F(GestureTest, ACopyLetGoOverTheShelfVanishesAndNothingIsSaved) {
    const Vec2 from = centreOf(entry("anchor"));
    pressAndMove(from, from + Vec2{0, -8}, 4);
    // The copy leaves its entry but ends only 30 across and 4 off from where it began, which is
    // still over the shelf.
    pressAndMove(from + Vec2{0, -8}, from + Vec2{30, -4}, 4);
    release(from + Vec2{30, -4});
    frames(1);
    EXPECT_TRUE(placed().empty());
    EXPECT_TRUE(interactable(entry("anchor")));
    EXPECT_TRUE(areaOn(entry("anchor")));
    // The flag reads true although the release was over the shelf, so after a drop it does not
    // tell where the copy ended.
    EXPECT_TRUE(shelf()->isOutSidePanel);
    leave();
    EXPECT_FALSE(store.hasKey(keys::aquariumPlaced("anchor")));
    EXPECT_EQ(savedLines(), 0);
}

TEST_F(GestureTest, APlacedItemIsFoundAtTheSamePlaceOnTheNextVisit) {
    GameObject* copy = pullOut("coral", {-3, -1, 0});
    ASSERT_TRUE(copy);
    EXPECT_FALSE(interactable(entry("coral")));
    // Picked up again and moved.
    drag(screenOf(copy->position()), screenOf({2.5f, -1, 0}));
    EXPECT_NEAR(copy->position().x, 2.5f, 1e-3f);
    EXPECT_NEAR(copy->position().y, -1, 1e-3f);
    EXPECT_FLOAT_EQ(copy->position().z, -1) << "moving keeps the item's own depth";
    // Taken by value before leaving, because the stored text and the rebuilt item are both
    // compared with it after that visit is over.
    const Vec3 at = copy->position();
    EXPECT_FALSE(store.hasKey(keys::aquariumPlaced("coral"))) << "stored when the aquarium is left";
    leave();
    EXPECT_EQ(store.getString(keys::aquariumPlaced("coral")), positionText(at));
    EXPECT_EQ(count("Saved: aquarium_coral_item - " + positionText(at)), 1);
    EXPECT_EQ(savedLines(), 1);

    open();
    GameObject* back = find("coral_item");
    ASSERT_TRUE(back);
    // Compared exactly, unlike the checks after dragging. The place comes from a screen point and
    // may be slightly off 2.5, so the stored text must keep enough digits to give back the same
    // float.
    EXPECT_EQ(back->position().x, at.x);
    EXPECT_EQ(back->position().y, at.y);
    EXPECT_EQ(back->position().z, at.z);
    EXPECT_FALSE(interactable(entry("coral")));
}

TEST_F(GestureTest, WhereItemsOverlapTheOneOnTopMovesAlone) {
    GameObject* rock = pullOut("rock", {0, -2, 0});
    // The shell lies 0.3 beside the rock and was pulled out later. The press at x 0.2 falls on
    // both, so the order of drawing has to decide.
    GameObject* shell = pullOut("shell", {0.3f, -2, 0});
    ASSERT_TRUE(rock && shell);
    // An item is held by its centre: it jumps to the finger.
    drag(screenOf({0.2f, -2, 0}), screenOf({-4, 1, 0}));
    EXPECT_NEAR(shell->position().x, -4, 1e-3f) << "the shell was drawn over the rock";
    EXPECT_NEAR(rock->position().x, 0, 1e-3f);
    // Moved onto the shell, the rock comes out on top of it.
    drag(screenOf({0, -2, 0}), screenOf({-4, 1, 0}));
    // Both items now share the point (-4, 1). The rock was pulled out first, so it can win this
    // press only if being moved brought it to the front.
    drag(screenOf({-4, 1, 0}), screenOf({4, 1, 0}));
    EXPECT_NEAR(rock->position().x, 4, 1e-3f);
    EXPECT_NEAR(shell->position().x, -4, 1e-3f);
}

TEST_F(GestureTest, WhileAnItemMovesTheShelfHandsOutNothing) {
    GameObject* rock = pullOut("rock", {0, -2, 0});
    ASSERT_TRUE(rock);
    // Even with a pull decided already, an item being moved keeps the shelf to scrolling.
    shelf()->scrolling = false;
    // The finger carries the rock from the water onto the kelp entry, where a pull would otherwise
    // be possible. The count of one shows that no kelp copy came out.
    pressAndMove(screenOf(rock->position()), centreOf(entry("kelp")), 10);
    EXPECT_EQ(shelf()->gameItem.get(), rock);
    EXPECT_EQ(placed().size(), 1u);
    EXPECT_TRUE(shelf()->gameObject().getComponent<ScrollView>()->scrollingEnabled);
    release(centreOf(entry("kelp")));
    EXPECT_FALSE(shelf()->gameItem);
}

TEST_F(GestureTest, APullThatCaughtNoEntryMakesTheNextPressPullAtOnce) {
    // Straight down from the gap between two entries: a pull, but nothing to pull.
    const Vec2 a = centreOf(entry("coral")), b = centreOf(entry("shell"));
    const Vec2 gap{(a.x + b.x) * 0.5f + 2, a.y};
    // Guards the layout the test depends on: if the point lay on either entry, the drag would take
    // a copy and the rest would prove nothing.
    ASSERT_FALSE(engine->ui().elementAt(gap) == entry("coral") || engine->ui().elementAt(gap) == entry("shell"));
    drag(gap, gap + Vec2{0, -20}, 6);
    EXPECT_TRUE(placed().empty());
    EXPECT_FALSE(shelf()->scrolling);
    // The finger only presses and does not move. The shelf still has scrolling off from the empty
    // pull, so one frame is enough for a copy to appear.
    down(centreOf(entry("kelp")));
    frames(1);
    EXPECT_EQ(placed().size(), 1u);
    release(centreOf(entry("kelp")));
}

TEST_F(GestureTest, AFingerTakenByTheSystemPutsTheCopyBack) {
    const Vec2 from = centreOf(entry("seaweed"));
    pressAndMove(from, from + Vec2{0, -40}, 4);
    pressAndMove(from + Vec2{0, -40}, {400, 300}, 10);
    ASSERT_EQ(placed().size(), 1u);
    // The copy is out over the water, where a release would place it. A cancel must instead undo
    // the pull: the copy goes, the entry is usable again and nothing is left to save.
    engine->queuePointerEvent({PointerEvent::Type::cancel});
    frames(2);
    EXPECT_TRUE(placed().empty());
    EXPECT_TRUE(interactable(entry("seaweed")));
    EXPECT_TRUE(shelf()->spawnFlag);
    leave();
    EXPECT_FALSE(store.hasKey(keys::aquariumPlaced("seaweed")));
}

TEST_F(GestureTest, SendingTheAppAwayStoresThePlacesAtOnce) {
    GameObject* rock = pullOut("rock", {-2, -3, 0});
    ASSERT_TRUE(rock);
    // A copy still on its way out of the shelf has no place yet.
    pressAndMove(centreOf(entry("kelp")), centreOf(entry("kelp")) + Vec2{0, -40}, 4);
    ASSERT_TRUE(find("kelp_drag"));
    // The scene is not left here, so the stored rock comes from the suspend alone.
    engine->suspend();
    EXPECT_EQ(store.getString(keys::aquariumPlaced("rock")), positionText(rock->position()));
    EXPECT_FALSE(store.hasKey(keys::aquariumPlaced("kelp")));
    // A save that built its key from the copy's current name would write this one, so it is
    // checked beside the proper key.
    EXPECT_FALSE(store.hasKey("aquarium_kelp_drag"));
}

TEST_F(GestureTest, APanelLocksThePlacedItemsOrWithNoneTheShelf) {
    // The panel container is inactive while no panel shows, so it is looked up among all.
    GameObject* container = nullptr;
    engine->forEachLive([&container](GameObject& o) {
        if (o.name == "Panels") container = &o;
    });
    ASSERT_TRUE(container);
    auto* modal = container->getComponent<ModalPanels>();
    GameObject* back = shelf()->backButton.get();

    // No item placed: the shelf stops instead.
    modal->openPausePanel("pausePanel");
    EXPECT_FALSE(shelf()->enabled());
    modal->closePanel();
    EXPECT_TRUE(shelf()->enabled());
    EXPECT_FALSE(back->activeSelf()) << "the shelf is down, so the back button stays hidden";

    GameObject* rock = pullOut("rock", {-2, -3, 0});
    ASSERT_TRUE(rock);
    modal->openPausePanel("pausePanel");
    // With an item placed, the lock moves from the shelf to the item's drag component, and the
    // shelf stays enabled. Closing the panel has to undo whichever of the two was done.
    EXPECT_FALSE(rock->getComponent<AquariumDragDrop>()->enabled());
    EXPECT_TRUE(shelf()->enabled());
    drag(screenOf(rock->position()), screenOf({3, 0, 0}));
    EXPECT_NEAR(rock->position().x, -2, 1e-3f) << "a locked item does not move";
    modal->closePanel();
    EXPECT_TRUE(rock->getComponent<AquariumDragDrop>()->enabled());

    // With the shelf up, closing shows the back button again.
    shelf()->panelOperation();
    seconds(1.0f);
    EXPECT_TRUE(back->activeSelf());
    tap(centreOf(back));
    EXPECT_TRUE(modal->isPanelShown("pausePanel"));
    EXPECT_FALSE(back->activeSelf());
    modal->closePanel();
    EXPECT_TRUE(back->activeSelf());
}

} // namespace
} // namespace ld::test
