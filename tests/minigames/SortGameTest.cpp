// The sort game, in a small level named "GamePlay2", played by dragging with the finger.
#include "MiniGameFixture.h"

#include "minigames/SortController.h"
#include "minigames/SortDragItem.h"

#include <set>

namespace ld::test {
namespace {

using ItemStatus = SortDragItem::ItemStatus;

// Each test starts with the chest already tapped and a board dealt. Items and slots belong
// together by name: an item's itemID is the name of its slot under SlotRow, so the helpers look
// partners up afresh and stay right after a new deal.
struct SortGameTest : MiniGameFixture {
    void SetUp() override {
        MiniGameFixture::SetUp();
        // The key has to be stored before the chest is tapped; the counters are not filled here,
        // so it is the key that lets the game open.
        unlock("GamePlay2");
        enter("GamePlay2");
        openGame();
    }
    // findAny also reaches the game while it is closed, when engine.find returns null for it.
    SortController* sort() { return findAny("SortGame")->getComponent<SortController>(); }
    GameObject* slots() { return findAny("SlotRow"); }
    std::vector<SortDragItem*> items() {
        std::vector<SortDragItem*> out;
        for (auto& c : findAny("ItemRow")->children()) out.push_back(c->getComponent<SortDragItem>());
        return out;
    }
    // Null when no slot carries the item's ID.
    GameObject* slotOf(SortDragItem* item) { return slots()->findChild(item->itemID); }
    // Some other item's slot.
    GameObject* wrongSlotFor(SortDragItem* item) {
        for (auto& s : slots()->children())
            if (s->name != item->itemID) return s.get();
        return nullptr;
    }
    // The object must have an Image; one without a sprite gives an empty name.
    static std::string picture(const GameObject& o) {
        auto& s = o.getComponent<Image>()->sprite;
        return s ? s->name : "";
    }
    // Down on the item, a few moves to `to`, then (unless held) up there.
    void drag(SortDragItem* item, Vec3 to, bool release = true) {
        // The press lands where the item is now, not at its start, so a second drag of a held item
        // carries on from there.
        const Vec2 from = screenOf(item->gameObject().position());
        const Vec2 end = screenOf(to);
        engine.queuePointerEvent({PointerEvent::Type::down, from.x, from.y});
        frames(1);
        // Eight equal steps: i = 4 is halfway and i = 8 lands exactly on the end, so the release
        // adds no jump of its own. Two frames a step let the game follow the finger.
        for (int i = 1; i <= 8; ++i) {
            const Vec2 p = from + (end - from) * (static_cast<float>(i) / 8);
            engine.queuePointerEvent({PointerEvent::Type::move, p.x, p.y});
            frames(2);
        }
        // Without the release the finger stays down, and the test has to end the press itself with
        // up() or a cancel event.
        if (release) up(to);
    }
    void up(Vec3 at) {
        const Vec2 p = screenOf(at);
        engine.queuePointerEvent({PointerEvent::Type::up, p.x, p.y});
        frames(1);
    }
    // Compared within the item's own row, with a small tolerance for rounding at the end of a
    // glide.
    bool atStart(SortDragItem* item) {
        return distance(item->gameObject().localPosition(), item->startPosition) < 1e-3f;
    }
};

TEST_F(SortGameTest, ABoardShowsFiveDifferentPicturesOnceAsItemsAndOnceAsSlots) {
    // Opening the game dealt the first board and each pass deals the next. No frame runs in
    // between, so createGame must have names, pictures and scales ready when it returns.
    for (int deal = 0; deal < 6; ++deal) {
        SCOPED_TRACE(deal);
        std::set<std::string> onItems, onSlots;
        for (SortDragItem* item : items()) {
            EXPECT_EQ(item->itemID, "Sort" + item->gameObject().name);
            GameObject* slot = slotOf(item);
            ASSERT_NE(slot, nullptr) << "a slot named after each item";
            EXPECT_EQ(picture(*slot), picture(item->gameObject()));
            EXPECT_EQ(item->gameObject().localScale(), Vec3::one());
            onItems.insert(picture(item->gameObject()));
            onSlots.insert(picture(*slot));
        }
        // A picture dealt twice would collapse in the set and leave fewer than five.
        EXPECT_EQ(onItems.size(), 5u);
        EXPECT_EQ(onSlots, onItems);
        for (const std::string& p : onItems) {
            // Drops the four letters of "fish", so "fish11" gives 11.
            const int n = std::stoi(p.substr(4));
            EXPECT_TRUE(n >= 11 && n <= 20) << p << " is no creature of the kelp forest";
        }
        sort()->createGame();
    }
}

TEST_F(SortGameTest, ADropOnItsOwnSlotSettlesThereAndCounts) {
    SortDragItem* item = items()[2];
    GameObject* slot = slotOf(item);
    drag(item, slot->position());
    EXPECT_EQ(effect(), "Effects/sort_ok");
    // The hand is free from the release on, while the item is still settling.
    EXPECT_FALSE(sort()->dragObject);
    // A 0.1 s slide onto the slot, a 0.25 s shrink, and at 0.36 s it counts.
    seconds(0.12f);
    EXPECT_LT(distanceXY(item->gameObject().position(), slot->position()), 0.01f);
    EXPECT_GT(item->gameObject().localScale().x, 0.5f);
    // Counting from the release, this reaches about 0.32 s, just short of the count at 0.36 s; the
    // next wait reaches about 0.40 s, just past it.
    seconds(0.2f);
    EXPECT_EQ(sort()->score, 0);
    seconds(0.08f);
    EXPECT_EQ(sort()->score, 1);
    // A placed item is already back at its start, but shrunk to nothing until the next deal.
    EXPECT_EQ(item->gameObject().localScale(), Vec3{});
    EXPECT_TRUE(atStart(item));
    EXPECT_EQ(item->status, ItemStatus::idle);
    EXPECT_FALSE(item->insideFlag);
}

TEST_F(SortGameTest, ADropAnywhereElseGlidesBackAndCountsNothing) {
    struct Case {
        const char* where;
        bool onOtherSlot;
    };
    for (Case c : {Case{"another item's slot", true}, Case{"the open water", false}}) {
        SCOPED_TRACE(c.where);
        SortDragItem* item = items()[0];
        const Vec3 to = c.onOtherSlot ? wrongSlotFor(item)->position()
                                      : item->gameObject().position() + Vec3{3, 2.5f, 0};
        drag(item, to);
        EXPECT_EQ(effect(), "Effects/sort_wrong");
        EXPECT_TRUE(item->returnFlag);
        // The two waits bracket the end of the glide: still under way at 0.45 s, over by 0.55 s.
        seconds(0.45f);
        EXPECT_EQ(item->status, ItemStatus::processing);
        seconds(0.1f);
        EXPECT_EQ(item->status, ItemStatus::idle);
        EXPECT_FALSE(item->returnFlag);
        EXPECT_TRUE(atStart(item));
        EXPECT_EQ(item->gameObject().localScale(), Vec3::one());
        EXPECT_EQ(sort()->score, 0);
    }
}

TEST_F(SortGameTest, AnItemThatLeavesItsSlotBeforeTheReleaseGoesBack) {
    SortDragItem* item = items()[1];
    GameObject* slot = slotOf(item);
    drag(item, slot->position(), false);
    EXPECT_TRUE(item->insideFlag);
    // The flag must drop as soon as the item leaves, because the release goes by where the item is
    // then and not by slots it crossed earlier.
    drag(item, slot->position() + Vec3{0, 4, 0}, false); // still held, further up
    EXPECT_FALSE(item->insideFlag);
    up(slot->position() + Vec3{0, 4, 0});
    EXPECT_EQ(effect(), "Effects/sort_wrong");
    seconds(0.6f);
    EXPECT_TRUE(atStart(item));
    EXPECT_EQ(sort()->score, 0);
}

TEST_F(SortGameTest, OneItemAtATimeAndAReturningItemIsNotPickedUpAgain) {
    SortDragItem* a = items()[0];
    drag(a, a->gameObject().position() + Vec3{0, 3, 0});
    // Pressing the returning item picks nothing up.
    const Vec2 p = screenOf(a->gameObject().position());
    engine.queuePointerEvent({PointerEvent::Type::down, p.x, p.y});
    frames(1);
    EXPECT_FALSE(sort()->dragObject);
    engine.queuePointerEvent({PointerEvent::Type::up, p.x, p.y});
    // Delivers the queued release and outlasts the glide, so the next drag starts with every item
    // at rest.
    seconds(0.6f);
    // While one is held, a second finger position picks no other.
    SortDragItem* b = items()[3];
    drag(b, b->gameObject().position() + Vec3{0, 1, 0}, false);
    EXPECT_EQ(sort()->dragObject.get(), &b->gameObject());
    for (SortDragItem* other : items()) {
        if (other != b) {
            EXPECT_EQ(other->status, ItemStatus::idle);
        }
    }
    up(b->gameObject().position());
}

TEST_F(SortGameTest, TheFifthPlacedItemDealsTheNextBoardAThirdOfASecondAfterItsRelease) {
    auto before = items();
    std::set<std::string> first;
    for (SortDragItem* item : before) first.insert(picture(item->gameObject()));
    for (int i = 0; i < 4; ++i) {
        drag(before[i], slotOf(before[i])->position());
        // Longer than the 0.36 s settling, so each item has counted before the next is dragged.
        seconds(0.5f);
    }
    EXPECT_EQ(sort()->score, 4);
    drag(before[4], slotOf(before[4])->position());
    seconds(0.33f);
    EXPECT_EQ(sort()->score, 4);
    EXPECT_EQ(before[0]->gameObject().localScale(), Vec3{}) << "the placed ones are still away";
    // From about 0.33 s to 0.38 s after the release, across the count at 0.36 s. The fifth point
    // and the new deal come together, so the score goes from 4 to 0.
    seconds(0.05f);
    EXPECT_EQ(sort()->score, 0);
    for (SortDragItem* item : items()) {
        EXPECT_EQ(item->gameObject().localScale(), Vec3::one());
        EXPECT_TRUE(atStart(item));
        EXPECT_EQ(item->status, ItemStatus::idle);
        ASSERT_NE(slotOf(item), nullptr);
    }
}

TEST_F(SortGameTest, TheFishHideWhileTheGameShowsAndClosingGivesTheLevelBack) {
    EXPECT_EQ(engine.find("FishController"), nullptr);
    EXPECT_FALSE(move()->enabled());
    EXPECT_EQ(music(), "Music/minigame");
    tapUI(*engine.find("CloseGame"));
    EXPECT_EQ(engine.find("SortGame"), nullptr);
    EXPECT_NE(engine.find("FishController"), nullptr);
    EXPECT_TRUE(move()->enabled());
    EXPECT_NE(engine.find("PauseButton"), nullptr);
    EXPECT_EQ(effect(), "Effects/click");
    // The music player needs a moment to change its clip; the click is heard at once.
    seconds(0.1f);
    EXPECT_EQ(music(), "Music/main");
}

TEST_F(SortGameTest, ClosedInTheMiddleOfAMoveEveryItemCanBePlacedOnTheNextOpening) {
    SortDragItem* settling = items()[0];
    drag(settling, slotOf(settling)->position());
    // The slide is over, but the count at 0.36 s is still to come when the game closes.
    seconds(0.2f); // shrinking on its slot
    SortDragItem* held = items()[1];
    drag(held, held->gameObject().position() + Vec3{0, 2, 0}, false);
    SortController* game = sort();
    // Closed directly, since the finger is still down on the held item; its release then arrives
    // with the game already hidden.
    game->closeGame();
    engine.queuePointerEvent({PointerEvent::Type::up, 0, 0});
    frames(1);
    // Outlasts both the settling and the glide, so anything left running from the first visit
    // would have acted before the game reopens.
    seconds(1.0f);
    openGame();
    EXPECT_EQ(sort()->score, 0);
    for (SortDragItem* item : items()) {
        EXPECT_EQ(item->status, ItemStatus::idle);
        EXPECT_TRUE(atStart(item));
    }
    // An item stuck from the first visit would leave the score at four and the placed ones shrunk.
    for (SortDragItem* item : items()) {
        drag(item, slotOf(item)->position());
        seconds(0.5f);
    }
    EXPECT_EQ(sort()->score, 0) << "five placed: a new board";
    for (SortDragItem* item : items()) EXPECT_EQ(item->gameObject().localScale(), Vec3::one());
}

TEST_F(SortGameTest, APressTakenByTheSystemSendsTheHeldItemBack) {
    SortDragItem* item = items()[4];
    // Held over its own slot on purpose: a cancel there must not count as a drop.
    drag(item, slotOf(item)->position(), false);
    engine.queuePointerEvent({PointerEvent::Type::cancel});
    frames(1);
    EXPECT_FALSE(sort()->dragObject);
    seconds(0.6f);
    EXPECT_TRUE(atStart(item));
    EXPECT_EQ(item->status, ItemStatus::idle);
    EXPECT_EQ(sort()->score, 0);
}

} // namespace
} // namespace ld::test
