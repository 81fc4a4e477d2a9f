// A child who sees the cave taps its entrance: from the middle of the cave's band, one tap
// anywhere on the passage drawn in the mouth's rock must take the diver in, on either side
// and at every screen shape. The diver's taps are held inside the level and it comes to rest
// short of where it was sent, so the mouth must reach far enough into the level for that.
#include "common/TempDir.h"
#include "core/Camera.h"
#include "core/Engine.h"
#include "level/CaveAreaController.h"
#include "level/PlayerMove.h"
#include "scenes/GameScenes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>

namespace ld::test {
namespace {

constexpr float kEdge = 13.66f;
constexpr float kCaveY = -15.36f;

struct MouthCase {
    const char* scene;
    int side; // +1: the cave on the right
    int width, height;
};

std::ostream& operator<<(std::ostream& os, const MouthCase& c) {
    return os << c.scene << " " << c.width << "x" << c.height;
}

struct CaveMouthTest : ::testing::TestWithParam<MouthCase> {
    TempDir data;
    Engine engine{EngineConfig{GetParam().width, GetParam().height, 7, data.path()}};

    void SetUp() override {
        registerGameScenes(engine);
        restart();
    }
    void restart() {
        engine.loadSceneNow(GetParam().scene);
        frames(2);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine.frame(1.0f / 60.0f);
    }
    PlayerMove* move() { return engine.findWithTag("Player")->getComponent<PlayerMove>(); }
    CaveAreaController* cave() { return engine.find("Area1")->getComponent<CaveAreaController>(); }
    // A tap where the child sees the world point; it must be on the screen.
    void tapSeen(Vec3 p) {
        Vec3 sp = engine.mainCamera()->worldToScreen(p);
        ASSERT_GE(sp.x, 0.0f);
        ASSERT_LE(sp.x, static_cast<float>(GetParam().width));
        ASSERT_GE(sp.y, 0.0f);
        ASSERT_LE(sp.y, static_cast<float>(GetParam().height));
        engine.queuePointerEvent({PointerEvent::Type::down, sp.x, sp.y});
        frames(1);
        engine.queuePointerEvent({PointerEvent::Type::up, sp.x, sp.y});
        frames(1);
    }
    // Down to the middle of the cave's band, a little way short of the mouth, and long
    // enough for the camera to settle.
    void swimAlongTheBand() {
        const Vec3 goal{GetParam().side * 6.0f, kCaveY, 0};
        Camera* cam = engine.mainCamera();
        const float half = cam->orthographicSize - 0.5f;
        for (int i = 0; i < 10 && distanceXY(engine.findWithTag("Player")->position(), goal) > 0.7f; ++i) {
            // As far towards it as the screen shows.
            const float cy = cam->gameObject().position().y;
            tapSeen({goal.x, std::max(goal.y, cy - half), 0});
            frames(60 * 4);
        }
        frames(60 * 4);
        ASSERT_FALSE(cave()->insideFlag);
    }
};

// The dark part of the passage drawn in the mouth's rock: from the level's edge some 2.7
// units inwards, and 2.6 units above and below the band's middle.
TEST_P(CaveMouthTest, OneTapOnTheDrawnPassageTakesTheDiverIn) {
    const float side = static_cast<float>(GetParam().side);
    struct Spot {
        float inset, dy;
    };
    for (Spot at : {Spot{0.3f, 0}, Spot{1.5f, 0}, Spot{2.7f, 0}, Spot{1.0f, 2.3f}, Spot{1.0f, -2.3f}}) {
        SCOPED_TRACE("tapped " + std::to_string(at.inset) + " inside the edge, " + std::to_string(at.dy) +
                     " off the middle");
        restart();
        swimAlongTheBand();
        tapSeen({side * (kEdge - at.inset), kCaveY + at.dy, 0});
        for (int i = 0; i < 60 * 20 && !move()->inCave; ++i) frames(1);
        EXPECT_TRUE(move()->inCave);
    }
}

// Swimming along the band short of the passage leaves the diver in the level; inside, the
// diver stays until the child sends it to the room's side towards the level, where the
// screen ends or the sign points out (a narrow screen never shows the room's first units).
// The way back puts it down clear of the mouth, so it does not turn straight round.
TEST_P(CaveMouthTest, TheDiverPassesByGoesInAndComesOutAgain) {
    const float side = static_cast<float>(GetParam().side);
    const float w = static_cast<float>(GetParam().width), h = static_cast<float>(GetParam().height);
    const float pixelsPerUnit = h / (2 * engine.mainCamera()->orthographicSize);
    for (float fromSide : {8.0f, 1.5f * pixelsPerUnit}) {
        SCOPED_TRACE("tapped " + std::to_string(fromSide) + " pixels from the screen's side");
        restart();
        swimAlongTheBand();
        tapSeen({side * (kEdge - 5.0f), kCaveY, 0});
        frames(60 * 6);
        EXPECT_FALSE(cave()->insideFlag) << "the rock before the passage is not the way in";

        tapSeen({side * kEdge, kCaveY, 0});
        for (int i = 0; i < 60 * 20 && !move()->inCave; ++i) frames(1);
        ASSERT_TRUE(move()->inCave);
        frames(60 * 3);
        ASSERT_TRUE(move()->inCave) << "put down inside, the diver is not taken out at once";

        tapSeen(engine.mainCamera()->screenToWorld({side > 0 ? fromSide : w - fromSide, h / 2, 0}));
        for (int i = 0; i < 60 * 20 && cave()->insideFlag; ++i) frames(1);
        ASSERT_FALSE(cave()->insideFlag);
        frames(60 * 3);
        EXPECT_FALSE(cave()->insideFlag) << "the diver stays out once the way back is done";
        EXPECT_FALSE(move()->inCave);
    }
}

INSTANTIATE_TEST_SUITE_P(Caves, CaveMouthTest,
                         ::testing::Values(MouthCase{"GamePlay1", +1, 1024, 768},
                                           MouthCase{"GamePlay1", +1, 2520, 1080},
                                           MouthCase{"GamePlay4", -1, 1024, 768},
                                           MouthCase{"GamePlay4", -1, 2520, 1080}),
                         [](const auto& param) {
                             return std::string(param.param.scene) + "_" + std::to_string(param.param.width) + "x" +
                                    std::to_string(param.param.height);
                         });

} // namespace
} // namespace ld::test
