#include "LevelFixture.h"

#include "core/ModalPanels.h"
#include "level/CaveAreaController.h"
#include "level/SmoothCamera2D.h"

namespace ld::test {
namespace {

struct CaveTest : LevelFixture {
    void SetUp() override {
        load();
        frames(2);
    }
    CaveAreaController* cave() { return engine.find("Area1")->getComponent<CaveAreaController>(); }
    GameObject& camera() { return engine.mainCamera()->gameObject(); }
    SmoothCamera2D* follow() { return camera().getComponent<SmoothCamera2D>(); }
    ModalPanels* panels() { return engine.find("Canvas")->findChild("Panels")->getComponent<ModalPanels>(); }
    void tapEvery(float seconds, float period, Vec3 at) {
        for (float t = 0; t < seconds; t += period) {
            tapWorld(at);
            this->seconds(period - 2.0f / 60);
        }
    }
    // Swims to the right edge of the second band and waits until the cave has the diver.
    void swimIn() {
        tapWorld({13.5f, -12.0f, 0});
        for (int i = 0; i < 60 * 20 && !move()->inCave; ++i) frames(1);
        ASSERT_TRUE(move()->inCave) << "the diver reaches the cave";
    }
    void swimOut() {
        tapWorld({13.0f, -15.36f, 0});
        for (int i = 0; i < 60 * 20 && cave()->insideFlag; ++i) frames(1);
        ASSERT_FALSE(cave()->insideFlag) << "the way back completes";
    }
};

TEST_F(CaveTest, TheDiverSwimsInThroughTheMouthAndOutThroughTheWayOut) {
    const float cameraX = camera().position().x;
    swimIn();
    EXPECT_NEAR(camera().position().x, 27.32f, 1e-3);
    EXPECT_NEAR(camera().position().y, -15.36f, 2.0f) << "the camera kept the height it had";
    EXPECT_TRUE(move()->enabled());
    EXPECT_FALSE(follow()->enabled()) << "the follow camera rests for the whole visit";
    // Taps inside are held to the cave's rectangle.
    tapWorld({60.0f, -40.0f, 0});
    EXPECT_LE(move()->destination.x, 40.98f);
    EXPECT_GE(move()->destination.y, -23.04f);
    tapWorld({-5.0f, -15.0f, 0});
    EXPECT_GE(move()->destination.x, 13.66f) << "not back into the level without the way out";
    swimOut();
    EXPECT_FALSE(move()->inCave);
    EXPECT_NEAR(camera().position().x, cameraX, 0.2f) << "the camera is back where it was";
    EXPECT_TRUE(follow()->enabled());
    EXPECT_TRUE(move()->enabled());
    EXPECT_LT(diver()->position().x, 13.66f);
}

// A child taps all the time and pauses in the middle of the slide: the visit goes on.
TEST_F(CaveTest, PausesAndTapsDuringTheSlidesDoNotBreakTheVisit) {
    tapWorld({13.5f, -12.0f, 0});
    for (int i = 0; i < 60 * 20 && !cave()->horizontalCamFlag; ++i) frames(1);
    ASSERT_TRUE(cave()->horizontalCamFlag);
    panels()->openPausePanel("pausePanel");
    frames(30);
    panels()->closePanel();
    EXPECT_FALSE(move()->enabled()) << "the cave still has the diver";
    // Taps back towards the level all through the slide; once the diver is free inside,
    // such taps would rightly take it to the way out.
    for (int i = 0; i < 100 && cave()->horizontalCamFlag; ++i) {
        tapWorld({0, 0, 0});
        seconds(0.1f - 2.0f / 60);
    }
    EXPECT_TRUE(move()->inCave);
    EXPECT_NEAR(camera().position().x, 27.32f, 1e-3);
    tapWorld({13.0f, -15.36f, 0});
    for (int i = 0; i < 30; ++i) frames(1);
    panels()->openPausePanel("pausePanel");
    panels()->closePanel();
    tapEvery(8.0f, 0.1f, {0, -15.36f, 0});
    EXPECT_FALSE(cave()->insideFlag);
    EXPECT_FALSE(move()->inCave);
    EXPECT_TRUE(move()->enabled());
}

} // namespace
} // namespace ld::test
