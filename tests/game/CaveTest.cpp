#include "LevelFixture.h"

#include "core/ArtPreloader.h"
#include "core/ModalPanels.h"
#include "level/CaveAreaController.h"
#include "level/CaveRoomArt.h"
#include "level/SmoothCamera2D.h"

#include <algorithm>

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

// The cave's room is one of a level's largest pictures: it is not loaded with the level
// and is held only while the diver is near the cave's band.
struct CaveRoomArtTest : LevelFixture {
    std::shared_ptr<Sprite> room = picture("area1_cave", 3212, 2136);
    std::vector<std::shared_ptr<Sprite>> bands;
    static std::shared_ptr<Sprite> picture(const std::string& name, int w, int h) {
        auto s = std::make_shared<Sprite>();
        s->name = name;
        s->file = "/art/" + name + ".png";
        s->width = w;
        s->height = h;
        return s;
    }
    void SetUp() override {
        engine.resources().addSprite("Backgrounds/area1_cave", room);
        for (int b = 0; b < 3; ++b) {
            bands.push_back(picture("area1_band" + std::to_string(b), 4572, 1536));
            engine.resources().addSprite("Backgrounds/area1_band" + std::to_string(b), bands.back());
        }
        load();
        frames(2);
    }
    CaveRoomArt* art() { return engine.find("CaveRoom")->getComponent<CaveRoomArt>(); }
    bool loadedWithTheLevel(const std::shared_ptr<Sprite>& s) {
        const auto art = engine.artOfScene("GamePlay1");
        return std::find(art.begin(), art.end(), s) != art.end();
    }
};

TEST_F(CaveRoomArtTest, AskedForNearTheCaveBandAndGivenBackFarFromIt) {
    EXPECT_TRUE(loadedWithTheLevel(bands[0]));
    EXPECT_FALSE(loadedWithTheLevel(room)) << "at 16:9 the first view only touches the room";
    ASSERT_NE(art(), nullptr);
    EXPECT_FALSE(art()->wanted());
    EXPECT_EQ(engine.art().wanted(), 0u);

    tapWorld({-6, -14, 0});
    seconds(4);
    EXPECT_FALSE(art()->wanted()) << "in the cave's band, but on the far side of the level";
    tapWorld({6, -14, 0});
    seconds(4);
    EXPECT_TRUE(art()->wanted());
    EXPECT_EQ(engine.art().wanted(), 1u) << "asked for (made once frames are drawn)";

    tapWorld({6, 3, 0});
    seconds(1);
    EXPECT_TRUE(art()->wanted()) << "not at once";
    seconds(4);
    EXPECT_FALSE(art()->wanted());
    EXPECT_EQ(engine.art().wanted(), 0u) << "given back";
}

TEST_F(CaveRoomArtTest, OnAScreenWiderThanTheLevelTheRoomShowsFromTheStartAndIsLoadedWithIt) {
    engine.setScreenSize(2520, 1080);
    EXPECT_TRUE(loadedWithTheLevel(room));
}

// What a screen no wider than the level can show: the room as far as a level's width
// from its inner edge, each band only the level's width and what shows through the room's
// ragged corner by the mouth. The room's solid part hides the rest of the bands' sides,
// with room to spare for a camera a little above or below the room's band.
TEST_F(CaveRoomArtTest, TheRoomAndTheBandsSayWhatANarrowScreenShowsOfThem) {
    EXPECT_EQ(room->seen.x, 0);
    EXPECT_EQ(room->seen.w, 2732);
    EXPECT_EQ(room->seen.h, room->height);
    EXPECT_FLOAT_EQ(room->seen.narrowView, 27.32f);
    // World x of the room's solid part's inner edge, and its top and bottom.
    GameObject* roomObject = engine.find("CaveRoom");
    ASSERT_NE(roomObject, nullptr);
    const Vec3 at = roomObject->position();
    const float solidInner = at.x - room->width / 200.0f + room->solid.x / 100.0f;
    const float solidTop = at.y + room->height / 200.0f - room->solid.y / 100.0f;
    const float solidBottom = solidTop - room->solid.h / 100.0f;
    EXPECT_GT(room->solid.w, room->width * 9 / 10);
    EXPECT_GT(solidTop, -7.68f + 0.5f) << "above the cave band";
    EXPECT_LT(solidBottom, -23.04f - 0.5f) << "below it";
    for (int b = 0; b < 3; ++b) {
        SCOPED_TRACE(b);
        const Sprite::SeenPart& seen = bands[static_cast<size_t>(b)]->seen;
        EXPECT_EQ(seen.x, (4572 - 2732) / 2) << "from the level's far edge";
        EXPECT_FLOAT_EQ(seen.narrowView, 27.32f);
        const float seenEnd = -22.86f + (seen.x + seen.w) / 100.0f;
        EXPECT_GT(seenEnd, solidInner + 0.05f) << "on under the room's solid part";
        EXPECT_LT(seenEnd, solidInner + 0.5f) << "and no further";
    }
}

} // namespace
} // namespace ld::test
