/*
 * Drives the diver and its follow camera through the GamePlay1 scene and compares where they end
 * up with the level's edges. The diver tests share one fixture: a tap sets PlayerMove's
 * destination, the frames that follow carry the diver there, and state, facing, animator speed and
 * bobbing are read back. The camera tests build their own engines, because the limits depend on
 * the screen's shape. They switch PlayerMove off and put the diver in a corner by hand, then run
 * enough frames for the camera to catch up before reading its position.
 */
#include "LevelFixture.h"

#include "core/Tween.h"
#include "level/SmoothCamera2D.h"
#include "level/SpringAnim.h"

#include <algorithm>
#include <cmath>

namespace ld::test {
namespace {

struct DiverTest : LevelFixture {
    void SetUp() override { load(); frames(2); }
    float speed() { return diver()->getComponent<Animator>()->getFloat("speed"); }
};

TEST_F(DiverTest, SwimsTowardsATapAndTurnsToFaceIt) {
    const Vec3 start = diver()->position();
    tapWorld({start.x - 5, start.y - 2, 0});
    EXPECT_LT(diver()->localScale().x, 0) << "a tap to the left turns the diver left";
    EXPECT_EQ(move()->state, PlayerMove::PlayerState::move);
    seconds(1);
    EXPECT_LT(diver()->position().x, start.x - 1);
    // Measured from where the diver is now, since it has swum on for a second; a point relative to
    // `start` could lie on its other side.
    tapWorld({diver()->position().x - 3, diver()->position().y, 0});
    EXPECT_LT(diver()->localScale().x, 0) << "already facing left: no turn";
    tapWorld({diver()->position().x + 4, diver()->position().y, 0});
    EXPECT_GT(diver()->localScale().x, 0);
}

TEST_F(DiverTest, TapsBeyondTheLevelAreClampedAndTheBubbleSitsAtTheClampedPoint) {
    const Vec2 half = move()->playerSize * 0.5f;
    ASSERT_GT(half.x, 0) << "the diver's size comes from its child 0";
    // Far beyond the left edge and above the surface.
    Camera* cam = engine.mainCamera();
    // Only the height of this point is used. The press goes to pixel column 0 and 200 pixels above
    // it, so both coordinates need clamping.
    Vec3 sp = cam->worldToScreen({-13.0f, 7.0f, 0});
    engine.queuePointerEvent({PointerEvent::Type::down, 0, sp.y + 200});
    frames(1);
    engine.queuePointerEvent({PointerEvent::Type::up, 0, sp.y + 200});
    frames(1);
    // The limit is the level's edge less half the diver's size, so its body and not just its
    // centre stays inside.
    EXPECT_NEAR(move()->destination.x, -13.66f + half.x, 1e-3);
    EXPECT_NEAR(move()->destination.y, 7.68f - half.y, 1e-3);
    GameObject* bubble = engine.find("Bubble(Clone)");
    ASSERT_NE(bubble, nullptr);
    EXPECT_NEAR(bubble->position().x, move()->destination.x, 1e-3);
}

TEST_F(DiverTest, ComesToRestAndBobsWithSpeedBackToOne) {
    tapWorld({4, -3, 0});
    EXPECT_FLOAT_EQ(speed(), 1.7f);
    EXPECT_FALSE(diver()->getComponent<SpringAnim>()->enabled());
    seconds(12);
    EXPECT_EQ(move()->state, PlayerMove::PlayerState::idle);
    EXPECT_FLOAT_EQ(speed(), 1.0f);
    EXPECT_TRUE(diver()->getComponent<SpringAnim>()->enabled());
    // The diver stops short of its destination, so the distance is given a tolerance instead of
    // being compared with zero.
    EXPECT_LT(distanceXY(diver()->position(), {4, -3, 0}), 0.8f);
}

TEST_F(DiverTest, ATapCloserThanTheArrivalDistanceRestsAtOnce) {
    seconds(1);
    Vec3 p = diver()->position();
    tapWorld({p.x + 0.3f, p.y, 0});
    EXPECT_EQ(move()->state, PlayerMove::PlayerState::idle);
    EXPECT_FLOAT_EQ(speed(), 1.0f);
    EXPECT_NE(engine.find("Bubble(Clone)"), nullptr) << "a bubble all the same";
}

TEST_F(DiverTest, DisabledDiverIgnoresTaps) {
    move()->setEnabled(false);
    Vec3 p = diver()->position();
    tapWorld({p.x + 5, p.y, 0});
    seconds(1);
    // SpringAnim is still on here, so only x is compared.
    EXPECT_NEAR(diver()->position().x, p.x, 1e-4);
}

// The camera's limits for the level (2732 x 3 x 1536 pixels) on several screens.
TEST(CameraLimits, KeepTheViewInsideTheLevel) {
    struct Case {
        int w, h;
        // Half the view's width in world units, 7.68 * w / h: 1024x768 gives 10.24 and 1170x540
        // gives 16.64.
        float halfWidth;
    };
    for (Case c : {Case{1366, 768, 13.66f}, Case{1024, 768, 10.24f}, Case{2048, 1536, 10.24f}, Case{1170, 540, 16.64f}}) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        TempDir data;
        Engine engine(EngineConfig{c.w, c.h, 1, data.path()});
        registerGameScenes(engine);
        engine.loadSceneNow("GamePlay1");
        auto* cam = engine.mainCamera()->gameObject().getComponent<SmoothCamera2D>();
        EXPECT_NEAR(cam->p.x, c.halfWidth, 2e-3);
        // How far the camera may move sideways from the middle: 3.42 at 1024x768, 0 at 1366x768,
        // and -2.98 at 1170x540, where the view is wider than the level.
        const float room = 13.66f - c.halfWidth;
        EXPECT_NEAR(cam->upDiff, 0, 1e-3);
        // Three bands of 15.36 reach from 7.68 down to -38.4. With half a view of 7.68 kept above
        // the floor, the camera can go down to -30.72.
        EXPECT_NEAR(cam->downDiff, 7.68f * 5 - 7.68f, 1e-3);
        if (room >= 0) {
            EXPECT_NEAR(cam->leftDiff, room, 2e-3);
            EXPECT_NEAR(cam->rightDiff, room, 2e-3);
        } else {
            // With room at -2.98 the lower bound, -leftDiff, and the upper bound, rightDiff, are
            // both 2.98, so the camera is held at that one x. The view's left edge then falls on
            // the level's: 2.98 - 16.64 = -13.66.
            EXPECT_NEAR(cam->leftDiff, room, 2e-3) << "narrower than the view: the lower bound is positive";
            EXPECT_NEAR(cam->rightDiff, -room, 2e-3);
        }
        // Send the diver to the bottom-left corner: the camera stops at the level's edges.
        GameObject* diver = engine.findWithTag("Player");
        // Further out than any of the camera's limits, so the limits and not the diver decide
        // where the camera stops.
        diver->setPosition({-13, -37, 0});
        diver->getComponent<PlayerMove>()->setEnabled(false);
        for (int i = 0; i < 600; ++i) engine.frame(1.0f / 60);
        Vec3 cp = engine.mainCamera()->gameObject().position();
        EXPECT_NEAR(cp.y, -cam->downDiff, 1e-3);
        EXPECT_NEAR(cp.x, -room, 2e-3) << "both cases: the lowest x the camera may take";
        EXPECT_NEAR(engine.find("LeftPoint")->position().x, -13.66f - cam->distanceToNear, 1e-3);
        EXPECT_NEAR(engine.find("DownPoint")->position().y, -7.68f * 5 - cam->distanceToNear, 1e-3);
    }
}

// A window resized (or a phone turned) in the middle of a level, with the camera in the
// level's bottom-left corner: the limits are those of the new view, and the camera comes
// inside them, so the view never shows what lies beyond the background.
TEST(CameraLimits, AreWorkedOutAgainWhenTheScreenChangesSize) {
    TempDir data;
    Engine engine(EngineConfig{1024, 768, 1, data.path()});
    registerGameScenes(engine);
    engine.loadSceneNow("GamePlay1");
    auto* cam = engine.mainCamera()->gameObject().getComponent<SmoothCamera2D>();
    GameObject* diver = engine.findWithTag("Player");
    diver->setPosition({-13, -37, 0});
    diver->getComponent<PlayerMove>()->setEnabled(false);
    for (int i = 0; i < 600; ++i) engine.frame(1.0f / 60);
    // The resizes below only mean something if the camera already rests against its left limit,
    // here -3.42.
    ASSERT_NEAR(engine.mainCamera()->gameObject().position().x, -(13.66f - 10.24f), 2e-3);

    struct Case {
        int w, h;
        float halfWidth;
    };
    // One engine goes through all the sizes, so each case starts from where the last one left the
    // camera: x runs from -3.42 to 0, 2.98, -3.42 and at last -7.9.
    for (Case c : {Case{1366, 768, 13.66f}, Case{1170, 540, 16.64f}, Case{2048, 1536, 10.24f}, Case{768, 1024, 5.76f}}) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        engine.setScreenSize(c.w, c.h);
        EXPECT_NEAR(cam->p.x, c.halfWidth, 2e-3) << "measured as if the camera were where the scene put it";
        EXPECT_NEAR(cam->p.y, 7.68f, 1e-3);
        const float room = 13.66f - c.halfWidth;
        EXPECT_NEAR(cam->leftDiff, room, 2e-3);
        EXPECT_NEAR(cam->rightDiff, std::fabs(room), 2e-3);
        EXPECT_NEAR(cam->upDiff, 0, 1e-3);
        EXPECT_NEAR(cam->downDiff, 7.68f * 5 - 7.68f, 1e-3);
        // With its next follow step the camera is inside the new limits (a narrower view
        // lets it follow the diver on from where it was)...
        engine.frame(1.0f / 60);
        // The differences are distances from the middle, so the left one is negated to give an x.
        // On the wide screen both bounds meet near 2.98 and rounding may swap them, hence the min
        // and max below.
        const float lo = -cam->leftDiff, hi = cam->rightDiff;
        Vec3 cp = engine.mainCamera()->gameObject().position();
        EXPECT_GE(cp.x, std::min(lo, hi) - 2e-3);
        EXPECT_LE(cp.x, std::max(lo, hi) + 2e-3);
        // A view wider than the level cannot have both its edges inside, so this is checked only
        // where it fits.
        if (room >= 0) {
            EXPECT_GE(cp.x - c.halfWidth, -13.66f - 2e-3) << "the view's left edge inside the level";
            EXPECT_LE(cp.x + c.halfWidth, 13.66f + 2e-3) << "the view's right edge inside the level";
        }
        // ...and stops in the level's corner, as it would on this screen from the start.
        for (int i = 0; i < 600; ++i) engine.frame(1.0f / 60);
        cp = engine.mainCamera()->gameObject().position();
        EXPECT_NEAR(cp.x, -room, 2e-3);
        EXPECT_NEAR(cp.y, -cam->downDiff, 1e-3);
    }
}

} // namespace
} // namespace ld::test
