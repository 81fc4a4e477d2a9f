// The world drawn into the headless frame: where sprites land, how their transform turns,
// mirrors and flips them, what covers what, and what is left out.
#include "DrawFixture.h"

#include "core/Animation.h"
#include "core/Log.h"
#include "core/SceneDrawer.h"
#include "core/UI.h"

#include <algorithm>
#include <vector>

using namespace ld;
using namespace ld::test;

namespace {

// Quadrant centres of the 40 x 40 pixel image drawn at the window's centre (100, 50).
struct Quadrants {
    Rgb topLeft, topRight, bottomLeft, bottomRight;
};
Quadrants sampleCentre(const ld::test::Image& img) {
    return {img.at(90, 40), img.at(110, 40), img.at(90, 60), img.at(110, 60)};
}

struct TransformCase {
    const char* name;
    Vec3 euler;
    Vec3 scale;
    Vec3 parentScale;
    Quadrants expected;
};

class SceneDrawerTest : public DrawFixture {};

TEST_F(SceneDrawerTest, TransformTurnsMirrorsAndFlipsTheImage) {
    const TransformCase cases[] = {
        {"upright", {0, 0, 0}, {1, 1, 1}, {1, 1, 1}, {kRed, kGreen, kBlue, kYellow}},
        {"mirrored by negative x scale", {0, 0, 0}, {-1, 1, 1}, {1, 1, 1}, {kGreen, kRed, kYellow, kBlue}},
        {"mirrored by the parent", {0, 0, 0}, {1, 1, 1}, {-1, 1, 1}, {kGreen, kRed, kYellow, kBlue}},
        {"upside down by negative y scale", {0, 0, 0}, {1, -1, 1}, {1, 1, 1}, {kBlue, kYellow, kRed, kGreen}},
        {"turned 90 degrees about z (anticlockwise)", {0, 0, 90}, {1, 1, 1}, {1, 1, 1},
         {kGreen, kYellow, kRed, kBlue}},
        {"turned 180 degrees about z", {0, 0, 180}, {1, 1, 1}, {1, 1, 1}, {kYellow, kBlue, kGreen, kRed}},
        {"card flipped: 180 degrees about y", {0, 180, 0}, {1, 1, 1}, {1, 1, 1}, {kGreen, kRed, kYellow, kBlue}},
        {"edge-on: 90 degrees about y", {0, 90, 0}, {1, 1, 1}, {1, 1, 1}, {kBlack, kBlack, kBlack, kBlack}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* parent = engine.createObject("parent");
        parent->setLocalScale(c.parentScale);
        GameObject* o = spriteObject("img", quadrants, {0, 0, 0}, Color::white(), 0, parent);
        o->setLocalEulerAngles(c.euler);
        o->setLocalScale(c.scale);
        auto img = shoot();
        ASSERT_TRUE(img && img->ok());
        const Quadrants q = sampleCentre(*img);
        EXPECT_TRUE(q.topLeft.near(c.expected.topLeft)) << q.topLeft;
        EXPECT_TRUE(q.topRight.near(c.expected.topRight)) << q.topRight;
        EXPECT_TRUE(q.bottomLeft.near(c.expected.bottomLeft)) << q.bottomLeft;
        EXPECT_TRUE(q.bottomRight.near(c.expected.bottomRight)) << q.bottomRight;
        parent->setActive(false); // out of the next case's picture
    }
}

TEST_F(SceneDrawerTest, RotationTurnsTheCornersNotJustTheImage) {
    // 45 degrees: a diamond whose tips reach 2*sqrt(2) units (28 px) from the centre and
    // whose sides leave the upright square's corners empty.
    GameObject* o = spriteObject("img", solid(4, 4), {0, 0, 0}, Color{1, 1, 1, 1});
    o->setLocalEulerAngles({0, 0, 45});
    auto img = shoot();
    ASSERT_TRUE(img && img->ok());
    EXPECT_TRUE(img->at(100, 50 - 26).near({255, 255, 255})) << "top tip";
    EXPECT_TRUE(img->at(100 + 26, 50).near({255, 255, 255})) << "right tip";
    EXPECT_TRUE(img->at(82, 32).near(kBlack)) << "upright top-left corner";
    EXPECT_TRUE(img->at(118, 68).near(kBlack)) << "upright bottom-right corner";
}

TEST_F(SceneDrawerTest, WorldPointsLandWhereTheCameraLooks) {
    struct Case {
        const char* name;
        Vec3 camera;
        float orthographicSize;
        Vec3 object;
        int px, py; // expected window pixel of the object's centre
    } cases[] = {
        {"centre", {0, 0, -10}, 5, {0, 0, 0}, 100, 50},
        {"right and up", {0, 0, -10}, 5, {5, 2.5f, 0}, 150, 25},
        {"left and down", {0, 0, -10}, 5, {-8, -3, 0}, 20, 80},
        {"camera moved", {3, 1, -10}, 5, {3, 1, 0}, 100, 50},
        {"camera moved, object left of it", {3, 1, -10}, 5, {-2, 1, 0}, 50, 50},
        {"wider view", {0, 0, -10}, 10, {5, 5, 0}, 125, 25},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        camera->gameObject().setLocalPosition(c.camera);
        camera->orthographicSize = c.orthographicSize;
        GameObject* o = spriteObject("dot", solid(0.4f, 0.4f), c.object, Color{1, 0, 0, 1});
        auto img = shoot();
        ASSERT_TRUE(img && img->ok());
        EXPECT_TRUE(img->at(c.px, c.py).near(kRed)) << img->at(c.px, c.py);
        // The dot is small: a few pixels away it is background.
        EXPECT_TRUE(img->at(c.px + 6, c.py).near(kBlack));
        EXPECT_TRUE(img->at(c.px, c.py + 6).near(kBlack));
        o->setActive(false);
    }
}

TEST_F(SceneDrawerTest, FartherFirstThenSortingOrderThenTreeOrder) {
    struct Case {
        const char* name;
        float zA;
        int orderA;
        float zB;
        int orderB;
        bool aOnTop;
    } cases[] = {
        {"a nearer", 0, 0, 1, 0, true},
        {"b nearer", 1, 0, 0, 0, false},
        {"a nearer despite a lower order", 0, -5, 1, 5, true},
        {"same z, a higher order", 0, 1, 0, 0, true},
        {"same z, b higher order", 0, 0, 0, 1, false},
        {"same z and order: later in the tree", 0, 0, 0, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* a = spriteObject("a", solid(2, 2), {0, 0, c.zA}, Color{1, 0, 0, 1}, c.orderA);
        GameObject* b = spriteObject("b", solid(2, 2), {0, 0, c.zB}, Color{0, 0, 1, 1}, c.orderB);
        auto img = shoot();
        ASSERT_TRUE(img && img->ok());
        EXPECT_TRUE(img->at(100, 50).near(c.aOnTop ? kRed : kBlue)) << img->at(100, 50);
        a->setActive(false);
        b->setActive(false);
    }
}

// A found object flies over the status bar into its strip: sorted above the canvases,
// it covers them; any lower order stays under them, whatever its depth.
TEST_F(SceneDrawerTest, OnlySpritesSortedAboveTheCanvasesCoverThem) {
    GameObject* canvas = engine.createObject("Canvas");
    canvas->addComponent<Canvas>();
    GameObject* bar = engine.createObject("Bar", canvas);
    bar->addComponent<RectSize>(400.0f, 400.0f);
    bar->addComponent<ld::Image>()->color = Color{0, 0, 1, 1};
    for (int order : {kAboveCanvases - 1, kAboveCanvases, kAboveCanvases + 5}) {
        SCOPED_TRACE(order);
        GameObject* o = spriteObject("flying", solid(2, 2), {0, 0, -5}, Color{1, 0, 0, 1}, order);
        auto img = shoot();
        ASSERT_TRUE(img && img->ok());
        EXPECT_TRUE(img->at(100, 50).near(order >= kAboveCanvases ? kRed : kBlue)) << img->at(100, 50);
        o->setActive(false);
    }
}

TEST_F(SceneDrawerTest, AlphaBlendsOverWhatIsBehind) {
    spriteObject("back", solid(4, 4), {0, 0, 1}, Color{0, 0, 1, 1});
    spriteObject("half", solid(4, 4), {0, 0, 0}, Color{1, 0, 0, 0.5f});
    GameObject* clear = spriteObject("clear", solid(4, 4), {0, 0, -1}, Color{0, 1, 0, 0});
    // Tinting multiplies the image: yellow under a cyan tint is green.
    spriteObject("tinted", quadrants, {6, 0, 0}, Color{0, 1, 1, 1});
    auto img = shoot();
    ASSERT_TRUE(img && img->ok());
    EXPECT_TRUE(img->at(100, 50).near({128, 0, 127}, 4)) << img->at(100, 50);
    EXPECT_TRUE(img->at(170, 60).near(kGreen)) << "yellow quadrant tinted cyan";
    EXPECT_TRUE(img->at(150, 40).near(kBlack)) << "red quadrant tinted cyan";
    (void)clear;
}

TEST_F(SceneDrawerTest, SpriteMeshSkinIsDrawnAtItsOffset) {
    GameObject* o = engine.createObject("part");
    auto* skin = o->addComponent<SpriteMeshSkin>();
    skin->mesh = std::make_shared<SpriteMesh>();
    skin->mesh->sprite = solid(1, 1);
    skin->mesh->offset = {3, -2};
    skin->color = Color{0, 1, 0, 1};
    o->setLocalScale({-1, 1, 1}); // the offset is in the part's own (mirrored) space
    auto img = shoot();
    ASSERT_TRUE(img && img->ok());
    EXPECT_TRUE(img->at(100 - 30, 50 + 20).near(kGreen)) << img->at(70, 70);
    EXPECT_TRUE(img->at(100, 50).near(kBlack));
}

TEST_F(SceneDrawerTest, ParticlesAreSquaresThatFadeWithAge) {
    GameObject* o = engine.createObject("bubbles");
    o->setLocalPosition({-5, 0, 0});
    auto* ps = o->addComponent<ParticleSystem>();
    ps->color = Color{1, 0, 0, 1};
    ps->burst = 1;
    ps->emissionRate = 0;
    ps->startSpeed = 0;
    ps->startSize = 2;
    ps->lifetime = 1;
    ps->simulate(0);
    ASSERT_EQ(ps->particles().size(), 1u);
    auto fresh = shoot();
    ASSERT_TRUE(fresh && fresh->ok());
    EXPECT_TRUE(fresh->at(50, 50).near(kRed)) << fresh->at(50, 50);
    EXPECT_TRUE(fresh->at(50, 50 + 12).near(kBlack)) << "at most 2 units wide";

    ps->simulate(0.5f, false);
    ps->stop();
    auto older = shoot();
    ASSERT_TRUE(older && older->ok());
    const Rgb c = older->at(50, 50);
    EXPECT_GT(c.r, 40);
    EXPECT_LT(c.r, 160); // at least a third of its life gone
}

TEST_F(SceneDrawerTest, HiddenThingsAreNotDrawn) {
    struct Case {
        const char* name;
        std::function<void(GameObject& obj)> hide;
    } cases[] = {
        {"inactive parent", [](GameObject& o) { o.parent()->setActive(false); }},
        {"inactive itself", [](GameObject& o) { o.setActive(false); }},
        {"destroy requested", [this](GameObject& o) { engine.destroy(&o); }},
        {"behind the camera", [](GameObject& o) { o.setLocalPosition({0, 0, -20}); }},
        {"inside the near clip distance", [](GameObject& o) { o.setLocalPosition({0, 0, -9.8f}); }},
        {"beyond the far clip plane", [](GameObject& o) { o.setLocalPosition({0, 0, 1000}); }},
        {"transparent", [](GameObject& o) { o.getComponent<SpriteRenderer>()->color.a = 0; }},
        {"no sprite", [](GameObject& o) { o.getComponent<SpriteRenderer>()->sprite.reset(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* parent = engine.createObject("parent");
        GameObject* o = spriteObject("red", solid(2, 2), {0, 0, 0}, Color{1, 0, 0, 1}, 0, parent);
        auto before = shoot();
        ASSERT_TRUE(before && before->ok());
        ASSERT_TRUE(before->at(100, 50).near(kRed));
        c.hide(*o);
        auto after = shoot();
        ASSERT_TRUE(after && after->ok());
        EXPECT_TRUE(after->at(100, 50).near(kBlack)) << after->at(100, 50);
        parent->setActive(false);
    }
}

TEST_F(SceneDrawerTest, OnlyQuadsInTheViewReachTheDevice) {
    spriteObject("in", solid(1, 1), {0, 0, 0});
    spriteObject("partly in", solid(2, 2), {10.5f, 0, 0}); // the view ends at x = 10
    spriteObject("left of it", solid(1, 1), {-12, 0, 0});
    spriteObject("above it", solid(1, 1), {0, 6, 0});
    spriteObject("touching its edge", solid(1, 1), {-10.5f, 0, 0}); // shows no pixel
    spriteObject("a third of a pixel in", solid(1, 1), {0, 5.53f, 0});
    drawScene(engine, *platform.renderer());
    EXPECT_EQ(platform.device()->quadsThisFrame(), 2);
}

TEST_F(SceneDrawerTest, BackgroundIsTheCameraColour) {
    camera->background = Color::rgb(0x0B3D5C);
    auto img = shoot();
    ASSERT_TRUE(img && img->ok());
    EXPECT_EQ(img->width(), kW);
    EXPECT_EQ(img->height(), kH);
    EXPECT_TRUE(img->at(0, 0).near({0x0B, 0x3D, 0x5C}, 1));
    EXPECT_TRUE(img->at(kW - 1, kH - 1).near({0x0B, 0x3D, 0x5C}, 1));
    EXPECT_EQ(img->alphaAt(5, 5), 255);
}

TEST_F(SceneDrawerTest, MissingImageDrawsNothingAndIsReportedOnce) {
    auto missing = std::make_shared<Sprite>(*quadrants);
    missing->file = dir.file("nothing-here.png");
    spriteObject("missing", missing, {0, 0, 0});
    int lines = 0;
    logging::setSink([&](const std::string& l) {
        if (l.find("nothing-here.png") != std::string::npos) ++lines;
    });
    auto first = shoot();
    auto second = shoot();
    logging::setSink(nullptr);
    ASSERT_TRUE(first && second);
    EXPECT_TRUE(second->at(100, 50).near(kBlack));
    EXPECT_EQ(lines, 1);
}

TEST_F(SceneDrawerTest, TextureSurvivesItsDeviceGoingFirst) {
    // A sprite drawn by one device and then by another (a later platform) is loaded again
    // for the second; the first device's texture is not freed twice.
    spriteObject("img", quadrants, {0, 0, 0});
    drawScene(engine, *platform.renderer());
    ASSERT_TRUE(quadrants->texture);
    {
        HeadlessPlatform other(PlatformOptions{kW, kH});
        drawScene(engine, *other.renderer());
        const std::string path = dir.file("other.png");
        ASSERT_TRUE(other.saveScreenshot(path));
        ld::test::Image img(path);
        EXPECT_TRUE(img.at(90, 40).near(kRed));
    }
    auto img = shoot(); // the first device loads it once more
    ASSERT_TRUE(img && img->ok());
    EXPECT_TRUE(img->at(110, 60).near(kYellow));
}

} // namespace

// A level's background is opaque bands as wide as the screen: the frame is cleared only
// where they leave it bare, and what an earlier frame drew there never shows through.
TEST_F(SceneDrawerTest, OpaqueBandsAreClearedAroundNotUnder) {
    camera->background = Color::rgb(0x0B3D5C);
    const Rgb sea{0x0B, 0x3D, 0x5C};
    struct Band {
        float y, height; // world units; the view runs from y = -5 to 5
    };
    struct Case {
        const char* name;
        std::vector<Band> bands;
        std::vector<int> bareRows; // in pixels from the top
        std::vector<int> coveredRows;
    } cases[] = {
        {"one band over the top half", {{2.5f, 5}}, {60, 99}, {0, 45}},
        {"two bands with a gap between", {{3.5f, 3}, {-3.5f, 3}}, {30, 50, 69}, {0, 25, 75, 99}},
        {"two bands meeting", {{2.5f, 5}, {-2.5f, 5}}, {}, {0, 49, 50, 99}},
        {"a band half above the frame", {{5, 4}}, {30, 99}, {0, 15}},
        {"a band above the frame only", {{8, 2}}, {0, 50, 99}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* parent = engine.createObject("bands");
        // What a frame before drew in the sea: it must be cleared away.
        GameObject* stale = spriteObject("stale", solid(20, 10), {0, 0, 5}, Color{1, 0, 0, 1}, -10);
        ASSERT_TRUE(shoot());
        stale->setActive(false);
        for (const Band& b : c.bands) {
            GameObject* o = spriteObject("band", quadrants, {0, b.y, 0}, Color::white(), 0, parent);
            o->setLocalScale({6, b.height / 4, 1}); // 24 units wide: past both sides
        }
        // A translucent fish over the bare sea blends over the sea colour.
        spriteObject("fish", solid(1, 1), {-9, -4.5f, -1}, Color{1, 1, 1, 0.5f}, 5, parent);
        auto img = shoot();
        ASSERT_TRUE(img && img->ok());
        for (int row : c.bareRows) {
            EXPECT_TRUE(img->at(100, row).near(sea, 1)) << "row " << row << ": " << img->at(100, row);
            EXPECT_EQ(img->alphaAt(100, row), 255);
        }
        for (int row : c.coveredRows) EXPECT_FALSE(img->at(100, row).near(sea, 8)) << "row " << row;
        const bool fishOverSea = std::find(c.bareRows.begin(), c.bareRows.end(), 99) != c.bareRows.end();
        if (fishOverSea) {
            EXPECT_TRUE(img->at(5, 95).near({133, 158, 173}, 2)) << img->at(5, 95);
        }
        parent->setActive(false);
    }
}

// Pictures are blended into the frame directly: one that reaches past an edge is cut
// there, and the part inside lands where it would whole.
TEST_F(SceneDrawerTest, TranslucentPicturesPastTheEdgesAreCutThere) {
    auto half = std::make_shared<Sprite>(*quadrants);
    half->name = "half";
    half->file = dir.file("half.png");
    {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_ARGB8888);
        ASSERT_NE(s, nullptr);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                static_cast<std::uint32_t*>(s->pixels)[y * s->pitch / 4 + x] = x < 4 ? 0x80FF0000u : 0x00000000u;
        ASSERT_EQ(IMG_SavePNG(s, half->file.c_str()), 0);
        SDL_FreeSurface(s);
    }
    struct Case {
        const char* name;
        Vec3 at;
        int insideX, insideY; // a pixel under the picture's left (red) half
    } cases[] = {
        {"past the left edge", {-9, 0, 0}, 2, 50},
        {"past the top edge", {-5, 5.5f, 0}, 40, 2},
        {"past the right and bottom edges", {9.5f, -5, 0}, 185, 97},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* o = spriteObject("half", half, c.at);
        auto img = shoot();
        ASSERT_TRUE(img && img->ok());
        EXPECT_TRUE(img->at(c.insideX, c.insideY).near({128, 0, 0}, 2)) << img->at(c.insideX, c.insideY);
        o->setActive(false);
    }
}

namespace {
// The quads a frame hands over, as they are handed over.
struct RecordingDevice : RenderDevice {
    std::vector<DrawQuad> quads;
    void beginFrame(int, int, Color) override { quads.clear(); }
    void drawQuad(const DrawQuad& q) override { quads.push_back(q); }
    void drawText(const DrawText&) override {}
    void endFrame() override {}
    const DrawQuad* of(const Sprite* s) const {
        for (const DrawQuad& q : quads)
            if (q.sprite == s) return &q;
        return nullptr;
    }
};
} // namespace

// A room's picture over the sides of the bands: an opaque picture's solid part hides what
// is drawn before it there. The window is 200 x 100 pixels, 10 to a unit, x from -10 to 10.
TEST_F(SceneDrawerTest, WhatASolidPictureHidesIsLeftOutOrCutShort) {
    auto band = solid(30, 4); // x from -15 to 15
    auto fish = solid(1, 1);
    auto room = solid(10, 10);
    room->solid = {100, 200, 800, 600}; // the middle: x from 1 units in, y 2 from the top
    struct Case {
        const char* name;
        Vec3 roomAt;
        Color roomColour;
        Vec3 roomEuler, roomScale;
        int roomOrder;
        bool fishDrawn;
        DrawQuad::Area bandShows; // all: drawn where it falls
    } cases[] = {
        // The room's solid part runs from x = 6 to 14 (window 161 to 239, a pixel in).
        {"beside the level", {10, 0, 0}, Color::white(), {}, {1, 1, 1}, 1, false, {0, 0, 161, 100}},
        {"mirrored, the same part hides", {10, 0, 0}, Color::white(), {}, {-1, 1, 1}, 1, false, {0, 0, 161, 100}},
        {"faded, hides nothing", {10, 0, 0}, Color{1, 1, 1, 0.9f}, {}, {1, 1, 1}, 1, true, {}},
        {"turned, hides nothing", {10, 0, 0}, Color::white(), {0, 0, 10}, {1, 1, 1}, 1, true, {}},
        {"drawn first, hides nothing", {10, 0, 0}, Color::white(), {}, {1, 1, 1}, -1, true, {}},
        // Its solid part no longer spans the band's height (y from -1.5 to 4.5 here): the
        // band is not cut, the fish is still hidden.
        {"higher up", {10, 1.5f, 0}, Color::white(), {}, {1, 1, 1}, 1, false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* parent = engine.createObject("parts");
        spriteObject("band", band, {0, 0, 0}, Color::white(), 0, parent);
        spriteObject("fish", fish, {8, 0, 0}, Color::white(), 0, parent);
        GameObject* r = spriteObject("room", room, c.roomAt, c.roomColour, c.roomOrder, parent);
        r->setLocalEulerAngles(c.roomEuler);
        r->setLocalScale(c.roomScale);
        RecordingDevice rec;
        drawScene(engine, rec);
        ASSERT_NE(rec.of(room.get()), nullptr);
        EXPECT_EQ(rec.of(fish.get()) != nullptr, c.fishDrawn);
        const DrawQuad* b = rec.of(band.get());
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->shows.all(), c.bandShows.all());
        if (!c.bandShows.all()) {
            EXPECT_EQ(b->shows.x0, c.bandShows.x0);
            EXPECT_EQ(b->shows.x1, c.bandShows.x1);
            EXPECT_EQ(b->shows.y0, 30); // the band's rows in the window
            EXPECT_EQ(b->shows.y1, 70);
        }
        parent->setActive(false);
    }
}
