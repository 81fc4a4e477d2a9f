// The level chooser's pager in the real "LevelChooser" scene: locks from the saved
// progress, gliding to whole pages after slow drags and flicks, the dot row.
#include "ShellFixture.h"

#include "core/UIScrollView.h"
#include "shell/ScrollPager.h"

#include <cmath>

namespace ld::test {
namespace {

constexpr float kPage2 = 1.0f / 3; // the rest positions of the middle pages
constexpr float kPage3 = 2.0f / 3;

struct ScrollPagerTest : ShellFixture {
    Vec2 centre{683, 384}; // where drags start: the middle of the screen

    void SetUp() override { load("LevelChooser"); }

    ScrollView* view() { return find("LevelPager")->getComponent<ScrollView>(); }
    ScrollPager* pager() { return find("LevelPager")->getComponent<ScrollPager>(); }
    float position() { return view()->horizontalNormalizedPosition(); }
    GameObject* page(int n) { return find("Content")->child(n - 1); }
    // Screen pixels the finger travels for a change of the scroll position by `amount`.
    float pixelsFor(float amount) {
        const auto content = engine->ui().screenRect(*find("Content"));
        const auto port = engine->ui().screenRect(*find("Viewport"));
        return amount * (content->size.x - port->size.x);
    }

    // A drag of the finger by dx pixels (negative: to the left, moving on to later pages),
    // in steps of at most `step` pixels a frame, whose last held frame moves `lastStep`
    // pixels, then a release where the finger stopped.
    void drag(float dx, float step, float lastStep) {
        Vec2 p = centre;
        down(p);
        frames(1);
        const float dir = dx < 0 ? -1.0f : 1.0f;
        float left = std::fabs(dx) - std::fabs(lastStep);
        while (left > 0) {
            const float d = std::min(step, left);
            p.x += dir * d;
            left -= d;
            move(p);
            frames(1);
        }
        p.x += dir * std::fabs(lastStep);
        move(p);
        frames(1);
        up(p);
        frames(1);
    }
    void glideToRest() { seconds(2.0f); }
};

TEST_F(ScrollPagerTest, ATapThatDoesNotMoveThePagesLeavesThePagerIdle) {
    // A tap between the pictures (the pager's own rectangle takes it, no button).
    tap({40, 384});
    frames(30);
    EXPECT_EQ(pager()->direction, "idle");
    EXPECT_FLOAT_EQ(position(), 0);
}

TEST_F(ScrollPagerTest, ReleasesGlideToAWholePage) {
    struct Case {
        const char* what;
        float from;     // scroll position before the drag
        float travel;   // change of the scroll position the finger asks for
        float lastStep; // pixels of the last held frame (2.5 px of motion makes a flick)
        float rest;
    };
    const Case cases[] = {
        {"a slow drag on page 2 slightly left glides back", kPage2, 0.03f, 1.0f, kPage2},
        {"a slow drag on page 2 slightly right glides back", kPage2, -0.05f, -1.0f, kPage2},
        {"a flick left on page 2 that only reaches 0.4 goes on to page 3", kPage2, 0.07f, 30.0f, kPage3},
        {"a flick right on page 2 goes back to page 1", kPage2, -0.07f, -30.0f, 0.0f},
        {"a flick left on page 4 stays (nothing beyond)", 1.0f, -0.02f, 1.0f, 1.0f},
        {"a flick right on page 1 glides back to page 1", 0.05f, -0.05f, -30.0f, 0.0f},
        {"a slow drag from page 1 into page 3's band ends on page 3", 0.0f, 0.6f, 1.0f, kPage3},
        {"a flick from page 1 into page 3's band goes to page 2", 0.0f, 0.6f, 30.0f, kPage2},
        {"a flick right on page 4 goes to page 3", 1.0f, -0.05f, -30.0f, kPage3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        load("LevelChooser");
        view()->setHorizontalNormalizedPosition(c.from);
        frames(1);
        drag(-pixelsFor(c.travel), 40.0f, -c.lastStep);
        glideToRest();
        EXPECT_NEAR(position(), c.rest, 0.0011f);
        EXPECT_EQ(pager()->direction, "idle");
        EXPECT_EQ(pager()->pageID, 0);
    }
}

// The view comes to rest with the page's picture in its middle, on any screen width.
TEST_F(ScrollPagerTest, EachPageComesToRestCentredInTheView) {
    struct Case {
        int page;
        float from;   // a scroll position in that page's band, off its rest
        float travel; // a short slow drag that stays in the band
    };
    const Case cases[] = {{1, 0.10f, -0.02f}, {2, 0.42f, -0.02f}, {3, 0.75f, -0.02f}, {4, 0.90f, 0.02f}};
    for (const Vec2 size : {Vec2{1366, 768}, Vec2{2732, 2048}, Vec2{2560, 1080}, Vec2{1024, 768}}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::to_string(static_cast<int>(size.x)) + "x" + std::to_string(static_cast<int>(size.y)) +
                         " page " + std::to_string(c.page));
            load("LevelChooser", static_cast<int>(size.x), static_cast<int>(size.y));
            centre = size * 0.5f;
            view()->setHorizontalNormalizedPosition(c.from);
            frames(1);
            drag(-pixelsFor(c.travel), 10.0f, -1.0f);
            glideToRest();
            ASSERT_EQ(pager()->direction, "idle");
            engine->ui().updateCanvases();
            const auto picture = engine->ui().screenRect(*page(c.page));
            ASSERT_TRUE(picture);
            EXPECT_NEAR(picture->center().x, size.x / 2, 1.0f);
        }
    }
}

TEST_F(ScrollPagerTest, GlidesAtThreeQuartersOfAPositionUnitPerSecond) {
    view()->setHorizontalNormalizedPosition(kPage2);
    frames(1);
    drag(-pixelsFor(0.02f), 40.0f, -30.0f); // a flick on to page 3
    const float p0 = position();
    frames(12); // 0.2 s
    EXPECT_NEAR(position() - p0, 0.75f * 0.2f, 0.002f);
    int n = 12;
    while (pager()->direction != "idle" && n < 600) {
        frames(1);
        ++n;
    }
    // About 0.44 s for a whole page; here the rest of the way from p0.
    EXPECT_NEAR(static_cast<float>(n), (kPage3 - p0) / (0.75f / 60.0f), 1.5f);
    EXPECT_NEAR(position(), kPage3, 0.001f);
}

TEST_F(ScrollPagerTest, NothingGlidesWhileTheFingerIsDown) {
    view()->setHorizontalNormalizedPosition(kPage2);
    frames(1);
    Vec2 p = centre;
    down(p);
    frames(1);
    p.x -= pixelsFor(0.05f);
    move(p);
    frames(1);
    const float held = position();
    frames(30);
    EXPECT_FLOAT_EQ(position(), held);
    EXPECT_EQ(pager()->direction, "page2");
    EXPECT_EQ(pager()->pageID, 2);
    up(p);
    glideToRest();
    EXPECT_NEAR(position(), kPage2, 0.0011f);
}

TEST_F(ScrollPagerTest, TheCurrentPagesDotIsShownAndTheOthersShrinkAway) {
    drag(-pixelsFor(0.6f), 40.0f, -1.0f); // to page 3
    glideToRest();
    GameObject* dots = find("Dots");
    for (int d = 0; d < 4; ++d) {
        SCOPED_TRACE(d);
        const float want = d == 2 ? 100.0f : 0.0f;
        const Vec3 s = dots->child(d)->child(0)->localScale();
        EXPECT_NEAR(s.x, want, 0.01f);
        EXPECT_NEAR(s.y, want, 0.01f);
    }
}

TEST_F(ScrollPagerTest, LockCoversFollowTheCompletedLevels) {
    struct Case {
        std::vector<int> done; // levels stored as completed
        bool locked[4];        // pages 1..4
    };
    const Case cases[] = {
        {{}, {false, true, true, true}},
        {{1}, {false, false, true, true}},
        {{1, 3}, {false, false, true, false}},
        {{1, 2, 3}, {false, false, false, false}},
        {{4}, {false, true, true, true}}, // the last area opens nothing
    };
    for (const Case& c : cases) {
        store = MemoryPreferences{};
        for (int level : c.done) store.setInt("GamePlay" + std::to_string(level), 1);
        load("LevelChooser");
        for (int p = 1; p <= 4; ++p) {
            SCOPED_TRACE("page " + std::to_string(p));
            EXPECT_EQ(page(p)->child(0)->activeSelf(), c.locked[p - 1]);
        }
    }
}

TEST_F(ScrollPagerTest, ALevelValueOtherThanOneKeepsTheNextAreaLocked) {
    store.setInt("GamePlay1", 2);
    load("LevelChooser");
    EXPECT_TRUE(page(2)->child(0)->activeSelf());
}

TEST_F(ScrollPagerTest, AnOpenPageOpensItsLevelAndALockedOneStays) {
    store.setInt("GamePlay1", 1);
    load("LevelChooser");
    view()->setHorizontalNormalizedPosition(kPage3); // page 3: locked
    frames(1);
    tap(centre);
    seconds(2.5f);
    EXPECT_EQ(scene(), "LevelChooser");

    view()->setHorizontalNormalizedPosition(kPage2); // page 2: open
    frames(1);
    tap(centre);
    seconds(1.5f);
    EXPECT_EQ(scene(), "LevelChooser") << "the loading screen shows first";
    seconds(1.0f);
    EXPECT_EQ(scene(), "GamePlay2");
}

TEST_F(ScrollPagerTest, ASwipeOverAPictureDoesNotOpenItsLevel) {
    store.setInt("GamePlay1", 1);
    load("LevelChooser");
    view()->setHorizontalNormalizedPosition(kPage2);
    frames(1);
    drag(-pixelsFor(0.05f), 10.0f, -1.0f);
    seconds(3.0f);
    EXPECT_EQ(scene(), "LevelChooser");
    EXPECT_NEAR(position(), kPage2, 0.0011f);
}

} // namespace
} // namespace ld::test
