// The tree dump's on-screen rectangles: a tiny scene of sprites and a canvas button seen
// by a camera that is off the origin, at two screen sizes.
#include "app/TreeDump.h"
#include "common/TempDir.h"
#include "core/Audio.h"
#include "core/Camera.h"
#include "core/Engine.h"
#include "core/Sprite.h"
#include "core/UI.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>

using namespace ld;

namespace {

// A sprite made in code, of wPx x hPx pixels at 100 pixels a world unit.
std::shared_ptr<Sprite> picture(int wPx, int hPx, Vec2 pivot = {0.5f, 0.5f}) {
    auto s = std::make_shared<Sprite>();
    s->name = "picture";
    s->width = wPx;
    s->height = hPx;
    s->pivot = pivot;
    return s;
}

GameObject* spriteObject(Scene& s, const std::string& name, std::shared_ptr<Sprite> sprite, Vec3 pos) {
    GameObject* o = s.createObject(name);
    o->setLocalPosition(pos);
    o->addComponent<SpriteRenderer>()->sprite = std::move(sprite);
    return o;
}

GameObject* uiElement(Scene& s, GameObject& parent, const std::string& name, Vec2 size, Vec3 pos) {
    GameObject* o = s.createObject(name, &parent);
    o->setLocalPosition(pos);
    o->addComponent<RectSize>(size.x, size.y);
    o->addComponent<Image>();
    return o;
}

// The camera at (2, -1); the view is 15.36 world units high on every screen.
void buildTiny(Scene& s) {
    GameObject* cam = s.createObject("Main Camera");
    cam->tag = "MainCamera";
    cam->setLocalPosition({2, -1, -10});
    cam->addComponent<Camera>();

    // 2 x 1 world units, centred, scaled to 4 x 2 around (4, 1.5).
    spriteObject(s, "Fish", picture(200, 100), {4, 1.5f, 0})->setLocalScale({2, 2, 1});
    // 1 x 1 unit from its bottom-left pivot at (-3, -2), turned a quarter anticlockwise:
    // it covers x -4 .. -3 and y -2 .. -1.
    spriteObject(s, "Shell", picture(100, 100, {0, 0}), {-3, -2, 0})->setLocalEulerAngles({0, 0, 90});
    // Far to the right of the view: its rectangle lies outside the window.
    spriteObject(s, "FarFish", picture(200, 100), {30, -1, 0});
    spriteObject(s, "Ghost", picture(200, 100), {0, 0, 0})->getComponent<SpriteRenderer>()->color.a = 0;
    GameObject* off = spriteObject(s, "Sleeping", picture(200, 100), {0, 0, 0});
    off->setActive(false);
    spriteObject(s, "Below", picture(200, 100), {0, 0, 0})->setParent(off, false);
    s.createObject("Empty")->setLocalPosition({1, 1, 0});

    GameObject* canvas = s.createObject("Canvas");
    canvas->addComponent<Canvas>();
    // 300 x 120 UI pixels, 2 units right of and 1 below the view's centre: (4, -2).
    GameObject* play = uiElement(s, *canvas, "Play", {300, 120}, {200, -100, 0});
    play->addComponent<Button>();
    uiElement(s, *play, "Mark", {40, 40}, {100, 40, 0})->setActive(false);
    s.createObject("Row", canvas); // a UI group of no size of its own
}

// The text after "rect" on the line of the object named `name`; "none" without one.
std::string rectOf(const std::string& dump, const std::string& name) {
    std::istringstream in(dump);
    for (std::string line; std::getline(in, line);) {
        const size_t start = line.find_first_not_of(' ');
        if (start == std::string::npos || line.compare(start, name.size() + 2, name + " [") != 0) continue;
        const size_t r = line.find(" rect ");
        return r == std::string::npos ? "none" : line.substr(r + 6);
    }
    return "missing";
}

struct ScreenCase {
    int w, h;
    const char* fish;
    const char* shell;
    const char* farFish;
    const char* play;
};

TEST(TreeDump, PrintsWhereEachObjectShowsInWindowPixels) {
    // Window pixels: x = (wx - 2) * k + W / 2, y = H / 2 - (wy + 1) * k, k = H / 15.36.
    const ScreenCase screens[] = {
        {1366, 768, "683 209 200 100", "383 384 50 50", "2033 359 100 50", "708 404 150 60"},
        {2048, 1536, "1024 418 400 200", "424 768 100 100", "3724 718 200 100", "1074 808 300 120"},
    };
    for (const ScreenCase& sc : screens) {
        SCOPED_TRACE(std::to_string(sc.w) + "x" + std::to_string(sc.h));
        Engine engine(EngineConfig{sc.w, sc.h});
        engine.registerScene("Tiny", buildTiny);
        engine.loadSceneNow("Tiny");
        engine.frame(1.0f / 60);
        const std::string dump = dumpTree(engine);

        EXPECT_EQ(rectOf(dump, "Fish"), sc.fish);
        EXPECT_EQ(rectOf(dump, "Shell"), sc.shell);
        EXPECT_EQ(rectOf(dump, "FarFish"), sc.farFish);
        EXPECT_EQ(rectOf(dump, "Play"), sc.play);
        for (const char* nothing : {"Main Camera", "Ghost", "Sleeping", "Below", "Empty", "Canvas", "Mark", "Row"})
            EXPECT_EQ(rectOf(dump, nothing), "none") << nothing;
        EXPECT_NE(dump.find("  Play [Untagged] on (4.000, -2.000, 0.000) rect " + std::string(sc.play) + "\n"),
                  std::string::npos)
            << dump;
    }
}

// A replay taps an object at its world position; for a UI element that is the centre of
// its dumped rectangle, which is where the window scripts click.
TEST(TreeDump, UIRectangleIsCentredWhereATapObjectTaps) {
    Engine engine(EngineConfig{1024, 768});
    engine.registerScene("Tiny", buildTiny);
    engine.loadSceneNow("Tiny");
    engine.frame(1.0f / 60);
    int x = 0, y = 0, w = 0, h = 0;
    std::istringstream(rectOf(dumpTree(engine), "Play")) >> x >> y >> w >> h;
    const Vec3 tap = engine.mainCamera()->worldToScreen(engine.find("Play")->position());
    EXPECT_NEAR(x + w / 2.0f, tap.x, 1);
    EXPECT_NEAR(y + h / 2.0f, 768 - tap.y, 1);
}

// The sounds section names each clip by the resource path it was built to, so that a
// replay can tell the boy's line from the girl's ("Sound_Info_0/fish3", "Sound_Info_1/fish3").
TEST(TreeDump, SoundsNameEachSourcesClipByItsResourcePath) {
    ld::test::TempDir assets;
    std::ofstream(assets.path() + "/index.json")
        << R"({"clips": {"Sound_Info_1/fish3": {"file": "Sound_Info_1/fish3.ogg", "length": 2.5}}})";
    Engine engine(EngineConfig{1024, 768});
    ASSERT_TRUE(engine.resources().loadIndex(assets.path()));
    auto made = std::make_shared<AudioClip>();
    made->name = "beep";
    engine.registerScene("Voices", [&](Scene& s) {
        auto* voice = s.createObject("Voice")->addComponent<AudioSource>();
        voice->clip = engine.resources().loadClip("Sound_Info_1/fish3");
        s.createObject("Beeper")->addComponent<AudioSource>()->clip = made;
        s.createObject("Quiet")->addComponent<AudioSource>();
    });
    engine.loadSceneNow("Voices");
    engine.frame(1.0f / 60);
    engine.find("Voice")->getComponent<AudioSource>()->play();
    const std::string dump = dumpTree(engine);
    const size_t sounds = dump.find("\nsounds\n");
    ASSERT_NE(sounds, std::string::npos) << dump;
    EXPECT_EQ(dump.substr(sounds + 1),
              "sounds\n  Voice clip Sound_Info_1/fish3 playing\n  Beeper clip beep stopped\ntexts\n");
}

} // namespace
