// Keeping art at the size it is drawn: the area filter, PNG files read a row at a time,
// and the software renderer's cache of sources that come and go with the scenes.
#include "DrawFixture.h"
#include "common/TempDir.h"
#include "platform/sdl/AreaScale.h"
#ifdef LD_HAVE_LIBPNG
#include "platform/sdl/PngRows.h"
#endif
#include "core/SceneDrawer.h"
#include "platform/sdl/ScaledTextureCache.h"
#include "platform/sdl/SdlRenderDevice.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace ld {
namespace {

using Pixels = std::vector<std::uint32_t>; // ARGB, row by row

SDL_Surface* surfaceOf(const Pixels& px, int w, int h) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(s->pixels) +
                                             y * s->pitch)[x] = px[static_cast<size_t>(y * w + x)];
    return s;
}

Pixels pixelsOf(const SDL_Surface* s) {
    Pixels out;
    for (int y = 0; y < s->h; ++y)
        for (int x = 0; x < s->w; ++x)
            out.push_back(reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(s->pixels) +
                                                                 y * s->pitch)[x]);
    return out;
}

struct ShrinkCase {
    const char* name;
    int srcW, srcH;
    Pixels src;
    int w, h;
    Pixels expected;
};

TEST(AreaScale, EachPixelIsTheAlphaWeightedAverageOfTheAreaItCovers) {
    const std::uint32_t red = 0xFFFF0000, white = 0xFFFFFFFF, black = 0xFF000000, clear = 0x00000000;
    const std::vector<ShrinkCase> cases = {
        {"a checker of four turns grey", 2, 2, {white, black, black, white}, 1, 1, {0xFF808080}},
        // Transparent black beside red leaves red at half cover, not a dark red.
        {"clear pixels do not darken their neighbours", 2, 1, {red, clear}, 1, 1, {0x80FF0000}},
        // Three to two: each new pixel covers one and a half old ones.
        {"partly covered pixels count by their share",
         3,
         1,
         {0xFF000000, 0xFF0000FF, 0xFF0000FF},
         2,
         1,
         {0xFF000055, 0xFF0000FF}},
        {"the same size is a copy", 2, 2, {red, white, black, clear}, 2, 2, {red, white, black, clear}},
        {"rows shrink as columns do", 1, 4, {white, white, black, black}, 1, 2, {white, black}},
        {"an odd height into one row", 1, 3, {white, white, black}, 1, 1, {0xFFAAAAAA}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SDL_Surface* src = surfaceOf(c.src, c.srcW, c.srcH);
        SDL_Surface* out = shrinkByArea(src, c.w, c.h);
        ASSERT_NE(out, nullptr);
        EXPECT_EQ(out->w, c.w);
        EXPECT_EQ(out->h, c.h);
        const Pixels got = pixelsOf(out);
        ASSERT_EQ(got.size(), c.expected.size());
        for (size_t i = 0; i < got.size(); ++i) EXPECT_EQ(got[i], c.expected[i]) << "pixel " << i;
        SDL_FreeSurface(out);
        SDL_FreeSurface(src);
    }
}

TEST(AreaScale, RefusesToEnlargeAndStopsAtARowThatCannotBeRead) {
    SDL_Surface* src = surfaceOf(Pixels(4, 0xFFFFFFFF), 2, 2);
    EXPECT_EQ(shrinkByArea(src, 3, 2), nullptr);
    EXPECT_EQ(shrinkByArea(src, 0, 1), nullptr);
    SDL_FreeSurface(src);
    int rows = 0;
    auto failsAtThird = [&rows](std::uint32_t* row) {
        row[0] = 0xFFFFFFFF;
        return ++rows < 3;
    };
    EXPECT_EQ(shrinkRowsByArea(1, 8, failsAtThird, 1, 2), nullptr);
}

#ifdef LD_HAVE_LIBPNG
// PNGs as the art pipeline writes them (RGB for pictures, RGBA for sprites) and as a
// converter might (grey, a palette with transparency), decoded as SDL_image does.
TEST(PngRows, ReadsRowsAsSdlImageDecodesThem) {
    test::TempDir dir;
    SDL_Surface* argb = surfaceOf({0xFFFF0000, 0x8000FF00, 0x000000FF, 0xFF123456, 0xFFFFFFFF, 0x40102030}, 3, 2);
    const struct {
        const char* name;
        Uint32 format;
    } kinds[] = {
        {"rgba", SDL_PIXELFORMAT_ABGR8888}, {"rgb", SDL_PIXELFORMAT_RGB24}, {"palette", SDL_PIXELFORMAT_INDEX8}};
    for (const auto& k : kinds) {
        SCOPED_TRACE(k.name);
        const std::string file = dir.path() + "/" + k.name + ".png";
        SDL_Surface* s = k.format == SDL_PIXELFORMAT_INDEX8 ? nullptr : SDL_ConvertSurfaceFormat(argb, k.format, 0);
        if (!s) {
            // Four colours and a transparent one in a palette.
            s = SDL_CreateRGBSurfaceWithFormat(0, 3, 2, 8, SDL_PIXELFORMAT_INDEX8);
            const SDL_Color colors[] = {{255, 0, 0, 255}, {0, 255, 0, 128}, {0, 0, 255, 0}, {18, 52, 86, 255}};
            SDL_SetPaletteColors(s->format->palette, colors, 0, 4);
            const Uint8 idx[] = {0, 1, 2, 3, 0, 1};
            for (int y = 0; y < 2; ++y)
                for (int x = 0; x < 3; ++x) static_cast<Uint8*>(s->pixels)[y * s->pitch + x] = idx[y * 3 + x];
        }
        ASSERT_EQ(IMG_SavePNG(s, file.c_str()), 0) << IMG_GetError();
        SDL_FreeSurface(s);

        SDL_Surface* loaded = IMG_Load(file.c_str());
        ASSERT_NE(loaded, nullptr);
        SDL_Surface* reference = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(loaded);
        PngRows rows(file);
        ASSERT_TRUE(rows.ok());
        ASSERT_EQ(rows.width(), 3);
        ASSERT_EQ(rows.height(), 2);
        Pixels got(6);
        EXPECT_TRUE(rows.next(got.data()));
        EXPECT_TRUE(rows.next(got.data() + 3));
        EXPECT_EQ(got, pixelsOf(reference));
        SDL_FreeSurface(reference);
    }
    SDL_FreeSurface(argb);
}

TEST(PngRows, RefusesWhatIsNoPngAndStopsWhereAFileIsCutShort) {
    test::TempDir dir;
    const std::string text = dir.path() + "/not.png", cut = dir.path() + "/cut.png";
    std::FILE* f = std::fopen(text.c_str(), "wb");
    std::fputs("not a picture", f);
    std::fclose(f);
    EXPECT_FALSE(PngRows(text).ok());
    EXPECT_FALSE(PngRows(dir.path() + "/missing.png").ok());

    // A noisy picture (so it does not compress to nothing) with its second half cut off.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
    std::uint32_t seed = 1;
    for (int i = 0; i < 64 * 64; ++i) {
        seed = seed * 1664525u + 1013904223u;
        static_cast<std::uint32_t*>(s->pixels)[i] = seed | 0xFF000000u;
    }
    ASSERT_EQ(IMG_SavePNG(s, cut.c_str()), 0);
    SDL_FreeSurface(s);
    std::filesystem::resize_file(cut, std::filesystem::file_size(cut) / 2);
    PngRows rows(cut);
    ASSERT_TRUE(rows.ok());
    Pixels row(64);
    int read = 0;
    while (read < 64 && rows.next(row.data())) ++read;
    EXPECT_LT(read, 64);
    EXPECT_FALSE(rows.next(row.data()));
}

#endif

// A software renderer on a surface, as a window without graphics hardware has.
class SceneCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        target_ = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
        renderer_ = SDL_CreateSoftwareRenderer(target_);
        ASSERT_NE(renderer_, nullptr);
        cache_ = std::make_unique<ScaledTextureCache>(renderer_);
    }
    void TearDown() override {
        cache_.reset();
        SDL_DestroyRenderer(renderer_);
        SDL_FreeSurface(target_);
    }
    void adopt(const std::string& file, int w, int h, float scale) {
        ASSERT_TRUE(cache_->adoptAtDrawnSize(file, surfaceOf(Pixels(static_cast<size_t>(w * h), 0xFF336699), w, h),
                                             scale));
    }
    SDL_Surface* target_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<ScaledTextureCache> cache_;
};

TEST_F(SceneCacheTest, ASourceKeptAtItsDrawnSizeIsItsOwnCopyAndOtherSizesComeFromIt) {
    adopt("a", 8, 4, 0.5f);
    EXPECT_FLOAT_EQ(cache_->sourceScale("a"), 0.5f);
    bool opaque = false;
    SDL_Texture* same = cache_->get("a", 8, 4, opaque);
    EXPECT_EQ(same, cache_->sourceTexture("a"));
    EXPECT_TRUE(opaque);
    const size_t one = cache_->bytes();
    SDL_Texture* half = cache_->get("a", 4, 2, opaque);
    ASSERT_NE(half, nullptr);
    EXPECT_NE(half, same);
    EXPECT_EQ(cache_->bytes(), one + 4 * 2 * 4);
    // The copy is made from the source's pixels.
    SDL_RenderCopy(renderer_, half, nullptr, nullptr);
    EXPECT_EQ(static_cast<std::uint32_t*>(target_->pixels)[0] & 0xFFFFFF, 0x336699u);
}

TEST_F(SceneCacheTest, APartlySeenCopyHoldsOnlyItsPartUntilItMoves) {
    // Red on the left half, blue on the right.
    Pixels px(8 * 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 8; ++x) px[static_cast<size_t>(y * 8 + x)] = x < 4 ? 0xFFFF0000u : 0xFF0000FFu;
    ASSERT_TRUE(cache_->adoptAtDrawnSize("wide", surfaceOf(px, 8, 4), 1.0f));
    const size_t source = cache_->bytes();
    const ScaledTextureCache::Part right{8, 0, 8, 8};
    bool opaque = false;
    SDL_Texture* part = cache_->getPart("wide", 16, 8, right, opaque);
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(cache_->bytes(), source + 8 * 8 * 4);
    EXPECT_EQ(cache_->partOf("wide", 16, 8), right);
    int w = 0, h = 0;
    SDL_QueryTexture(part, nullptr, nullptr, &w, &h);
    EXPECT_EQ(w, 8);
    EXPECT_EQ(h, 8);
    SDL_Rect to{0, 0, 8, 8};
    SDL_RenderCopy(renderer_, part, nullptr, &to);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            ASSERT_EQ(static_cast<std::uint32_t*>(target_->pixels)[y * (target_->pitch / 4) + x], 0xFF0000FFu)
                << x << "," << y;
    // The same part again is the same texture.
    EXPECT_EQ(cache_->getPart("wide", 16, 8, right, opaque), part);
    // Moved: made whole once, and whole it stays wherever it is seen from.
    const ScaledTextureCache::Part whole{0, 0, 16, 8};
    SDL_Texture* all = cache_->getPart("wide", 16, 8, {4, 0, 8, 8}, opaque);
    ASSERT_NE(all, nullptr);
    EXPECT_EQ(cache_->partOf("wide", 16, 8), whole);
    EXPECT_EQ(cache_->bytes(), source + 16 * 8 * 4);
    EXPECT_EQ(cache_->getPart("wide", 16, 8, right, opaque), all);
    EXPECT_EQ(cache_->partOf("wide", 16, 8), whole);
}

TEST_F(SceneCacheTest, ANewSceneGivesBackWhatOnlyTheScenesBeforeItUsed) {
    struct Case {
        const char* name;
        bool usedInNewScene, keptForIt;
        bool stays;
    };
    const std::vector<Case> cases = {
        {"used by the old scene only", false, false, false},
        {"drawn in the new scene's first frame", true, false, true},
        {"made ahead for the new scene", false, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        adopt("old", 4, 4, 1);
        bool opaque = false;
        ASSERT_NE(cache_->get("old", 2, 2, opaque), nullptr);
        if (c.keptForIt) cache_->keepForNextScene("old");
        cache_->beginScene();
        if (c.usedInNewScene) cache_->get("old", 2, 2, opaque);
        cache_->releaseOld();
        EXPECT_EQ(cache_->sourceScale("old") >= 0, c.stays);
        EXPECT_EQ(cache_->bytes() > 0, c.stays);
        cache_->forget("old");
        EXPECT_EQ(cache_->bytes(), 0u);
    }
}

TEST_F(SceneCacheTest, WhatALoadingScreenHidesGoesWhileTheNextScenesArtIsKept) {
    // Told that the next scene comes before any of its art is made, what is hidden goes
    // first; kept art alone starts it too.
    for (const bool toldFirst : {true, false}) {
        SCOPED_TRACE(toldFirst ? "told the next scene comes" : "art kept for the next scene");
        cache_ = std::make_unique<ScaledTextureCache>(renderer_);
        // "under" is drawn, then "cover" over the whole frame, then "bar" over that.
        adopt("under", 4, 4, 1);
        adopt("cover", 4, 4, 1);
        adopt("bar", 4, 4, 1);
        auto frame = [&] {
            cache_->sourceTexture("under");
            cache_->sourceTexture("cover");
            cache_->drawnOverEverything("cover");
            cache_->sourceTexture("bar");
            cache_->endFrame();
        };
        // Not while no scene is coming: a scene's own cover hides nothing.
        for (std::uint64_t f = 0; f < 2 * ScaledTextureCache::kUnseenFrames; ++f) frame();
        EXPECT_GE(cache_->sourceScale("under"), 0);
        if (toldFirst) {
            cache_->expectNextScene();
            for (std::uint64_t f = 0; f <= ScaledTextureCache::kUnseenFrames + 1; ++f) frame();
            EXPECT_LT(cache_->sourceScale("under"), 0);
        }
        adopt("next", 4, 4, 1);
        cache_->keepForNextScene("next");
        for (std::uint64_t f = 0; f <= ScaledTextureCache::kUnseenFrames + 1; ++f) frame();
        EXPECT_LT(cache_->sourceScale("under"), 0);
        EXPECT_TRUE(cache_->hidden("under"));
        for (const char* kept : {"cover", "bar", "next"}) {
            SCOPED_TRACE(kept);
            EXPECT_GE(cache_->sourceScale(kept), 0);
            EXPECT_FALSE(cache_->hidden(kept));
        }
        cache_->beginScene();
        EXPECT_FALSE(cache_->hidden("under"));
    }
}

TEST_F(SceneCacheTest, IdleCopiesGoAndASourceThatWentIsMadeAgainByTheLoader) {
    cache_->maxIdleFrames = 20;
    int loads = 0;
    cache_->loader = [&loads](const std::string&, ScaledTextureCache::Made& made,
                              const ScaledTextureCache::PixelsFor& into) {
        ++loads;
        made.scale = 0.25f;
        int pitch = 0;
        std::uint32_t* px = into(4, 4, pitch);
        if (!px) return false;
        for (int y = 0; y < 4; ++y) std::fill_n(px + y * (pitch / 4), 4, 0xFFFFFFFFu);
        return true;
    };
    bool opaque = false;
    ASSERT_NE(cache_->get("pulse", 3, 3, opaque), nullptr);
    EXPECT_EQ(loads, 1);
    EXPECT_FLOAT_EQ(cache_->sourceScale("pulse"), 0.25f);
    const size_t withCopy = cache_->bytes();
    for (int f = 0; f < 40; ++f) {
        cache_->sourceTexture("pulse"); // the source stays in use, the 3 x 3 copy does not
        cache_->endFrame();
    }
    EXPECT_EQ(cache_->bytes(), withCopy - 3 * 3 * 4);
    // Growing a size a frame: only the last few copies stay.
    const size_t source = cache_->bytes();
    for (int size = 1; size <= 4 * ScaledTextureCache::kCopiesPerFile; ++size) {
        ASSERT_NE(cache_->get("pulse", size, size, opaque), nullptr);
        cache_->endFrame();
    }
    size_t kept = 0;
    for (int size = 4 * ScaledTextureCache::kCopiesPerFile; size > 3 * ScaledTextureCache::kCopiesPerFile; --size)
        kept += static_cast<size_t>(size * size * 4);
    EXPECT_EQ(cache_->bytes(), source + kept);
    cache_->forget("pulse");
    ASSERT_NE(cache_->sourceTexture("pulse"), nullptr);
    EXPECT_EQ(loads, 2);
}

} // namespace
} // namespace ld

namespace ld::test {
namespace {

// A 64 x 64 picture in four quadrants, 2 x 2 world units: drawn at 20 x 20 pixels, far
// below its size.
bool writeBigQuadrants(const std::string& path) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            static_cast<std::uint32_t*>(s->pixels)[y * (s->pitch / 4) + x] = y < 32
                                                                                 ? (x < 32 ? 0xFFFF0000u : 0xFF00FF00u)
                                                                                 : (x < 32 ? 0xFF0000FFu : 0x00000000u);
    const bool ok = IMG_SavePNG(s, path.c_str()) == 0;
    SDL_FreeSurface(s);
    return ok;
}

TEST_F(DrawFixture, PicturesKeptAtTheirDrawnSizeLookAsTheFullSizeOnesDo) {
    auto big = std::make_shared<Sprite>();
    big->name = "big";
    big->file = dir.file("big.png");
    big->width = big->height = 64;
    big->pixelsPerUnit = 32;
    ASSERT_TRUE(writeBigQuadrants(big->file));
    spriteObject("big", big, {0, 0, 0});
    spriteObject("mirrored", big, {5, 0, 0})->setLocalScale({-1, 1, 1});
    auto full = shoot();
    ASSERT_TRUE(full && full->ok());

    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ARGB8888);
    {
        SdlRenderDevice kept(SDL_CreateSoftwareRenderer(target), /*keepArtAtDrawnSize=*/true);
        drawScene(engine, kept);
        drawScene(engine, kept); // the second frame draws from what the first one kept
        Image window(target);
        // Away from the quadrants' edges; the clear quadrant shows the background.
        const int points[][2] = {{95, 45}, {105, 45}, {95, 55}, {105, 55}, {145, 45}, {155, 45}, {145, 55}, {155, 55}};
        for (const auto& pt : points) {
            SCOPED_TRACE(std::to_string(pt[0]) + "," + std::to_string(pt[1]));
            EXPECT_TRUE(window.at(pt[0], pt[1]).near(full->at(pt[0], pt[1]), 4))
                << window.at(pt[0], pt[1]) << " vs " << full->at(pt[0], pt[1]);
        }
    }
    SDL_FreeSurface(target);
}

// A window's software renderer on a frame of the fixture's size, keeping art at its
// drawn size.
struct WindowDevice {
    // The device and its renderer go first, the frame they draw on after.
    std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)> frame;
    SdlRenderDevice device;
    WindowDevice(int w, int h)
        : frame(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888), SDL_FreeSurface),
          device(SDL_CreateSoftwareRenderer(frame.get()), /*keepArtAtDrawnSize=*/true) {
        device.drawsInto(frame.get());
    }
    std::vector<std::uint32_t> draw(Engine& engine) {
        drawScene(engine, device);
        std::vector<std::uint32_t> out;
        for (int y = 0; y < frame->h; ++y)
            for (int x = 0; x < frame->w; ++x)
                out.push_back(static_cast<const std::uint32_t*>(frame->pixels)[y * frame->pitch / 4 + x]);
        return out;
    }
};

// A picture w x h pixels of smooth colours with a little noise, so that any pixel out of
// place shows.
std::shared_ptr<Sprite> writeNoisy(const std::string& path, int w, int h, float pixelsPerUnit) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    std::uint32_t seed = 3;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            seed = seed * 1664525u + 1013904223u;
            const std::uint32_t r = static_cast<std::uint32_t>(x * 255 / w),
                                g = static_cast<std::uint32_t>(y * 255 / h);
            static_cast<std::uint32_t*>(s->pixels)[y * (s->pitch / 4) + x] = 0xFF000000u | r << 16 | g << 8 |
                                                                             (seed >> 24);
        }
    const bool ok = IMG_SavePNG(s, path.c_str()) == 0;
    SDL_FreeSurface(s);
    if (!ok) return nullptr;
    auto sprite = std::make_shared<Sprite>();
    sprite->name = std::filesystem::path(path).stem().string();
    sprite->file = path;
    sprite->width = w;
    sprite->height = h;
    sprite->pixelsPerUnit = pixelsPerUnit;
    return sprite;
}

#ifdef LD_HAVE_LIBPNG
TEST_F(DrawFixture, APictureMadeAFewRowsAtATimeIsTheOneMadeAtOnce) {
    auto wide = writeNoisy(dir.file("wide.png"), 256, 64, 32);
    ASSERT_TRUE(wide);
    GameObject* o = spriteObject("wide", wide, {0, 0, 0});
    WindowDevice once{kW, kH};
    once.draw(engine);
    const auto atOnce = once.draw(engine);

    // Made in steps after a frame has told the device the scale it draws at.
    WindowDevice steps{kW, kH};
    o->setActive(false);
    steps.draw(engine);
    int calls = 1;
    while (!steps.device.prepareInSteps(*wide, 0) && calls < 1000) ++calls;
    EXPECT_GT(calls, 1) << "a few rows a call";
    EXPECT_TRUE(steps.device.prepare(*wide, false));
    o->setActive(true);
    EXPECT_EQ(steps.draw(engine), atOnce);

    // Drawn before it is ready: finished there and then.
    WindowDevice early{kW, kH};
    o->setActive(false);
    early.draw(engine);
    EXPECT_FALSE(early.device.prepareInSteps(*wide, 0));
    o->setActive(true);
    EXPECT_EQ(early.draw(engine), atOnce);
}
#endif

TEST_F(DrawFixture, APictureGivenBackGoesOnlyOnceItIsNoLongerDrawn) {
    auto wide = writeNoisy(dir.file("wide.png"), 256, 64, 32);
    ASSERT_TRUE(wide);
    GameObject* o = spriteObject("wide", wide, {0, 0, 0});
    WindowDevice w{kW, kH};
    const auto first = w.draw(engine);
    w.device.giveBack(*wide);
    EXPECT_TRUE(w.device.prepare(*wide, false)) << "drawn in the last frames: kept";
    o->setActive(false);
    for (std::uint64_t i = 0; i <= SdlRenderDevice::kGiveBackAfterFrames; ++i) w.draw(engine);
    w.device.giveBack(*wide);
    EXPECT_FALSE(w.device.prepare(*wide, false));
    EXPECT_EQ(w.device.keptBytes(), 0u);
    o->setActive(true);
    EXPECT_EQ(w.draw(engine), first) << "made again when drawn";
}

#ifdef LD_HAVE_LIBPNG
// A picture wider than the view that says what a narrow screen shows of it: only that is
// kept, drawn as the whole would be; shown beyond it, the whole is made.
TEST_F(DrawFixture, OnlyWhatANarrowScreenShowsIsKeptUntilMoreShows) {
    auto band = writeNoisy(dir.file("band.png"), 2048, 64, 32); // 64 x 2 units; the view is 20 wide
    ASSERT_TRUE(band);
    GameObject* o = spriteObject("band", band, {0, 0, 0});
    WindowDevice whole{kW, kH};
    const auto wholeHere = whole.draw(engine);
    const size_t wholeBytes = whole.device.keptBytes();
    o->setLocalPosition({3, 0, 0});
    const auto wholeMoved = whole.draw(engine);
    o->setLocalPosition({0, 0, 0});

    band->seen = {640, 0, 768, 64, 25}; // the middle 24 units, for views up to 25 wide
    WindowDevice part{kW, kH};
    EXPECT_EQ(part.draw(engine), wholeHere);
    EXPECT_LT(part.device.keptBytes(), wholeBytes * 2 / 3);
    o->setLocalPosition({3, 0, 0});
    EXPECT_EQ(part.draw(engine), wholeMoved);
    EXPECT_EQ(part.device.keptBytes(), wholeBytes);

    band->seen.narrowView = 15; // this view is wider: all of it from the start
    WindowDevice wider{kW, kH};
    wider.draw(engine);
    EXPECT_EQ(wider.device.keptBytes(), wholeBytes);
}
#endif

#ifdef LD_HAVE_LIBPNG
// Where a solid picture drawn later hides what lies beyond the part kept, that part is
// enough: the picture is drawn from it and stops short under the other one.
TEST_F(DrawFixture, WhatASolidPictureHidesNeedNotBeKept) {
    auto band = writeNoisy(dir.file("band.png"), 2048, 64, 32); // 64 x 2 units
    auto rock = writeNoisy(dir.file("rock.png"), 128, 320, 32); // 4 x 10 units
    ASSERT_TRUE(band && rock);
    spriteObject("band", band, {3, 0, 0});                     // x from -29 to 35
    spriteObject("rock", rock, {-9, 0, 0}, Color::white(), 1); // the window's left 3 units
    rock->solid = {0, 0, 128, 320};
    WindowDevice whole{kW, kH};
    const auto expected = whole.draw(engine);
    const size_t wholeBytes = whole.device.keptBytes();

    band->seen = {640, 0, 768, 64, 25}; // x from -9 to 15: the window's left unit is not in it
    WindowDevice part{kW, kH};
    EXPECT_EQ(part.draw(engine), expected);
    EXPECT_LT(part.device.keptBytes(), wholeBytes * 3 / 4);

    rock->solid = {}; // hiding nothing, the band is made whole
    EXPECT_EQ(part.draw(engine), expected);
    EXPECT_EQ(part.device.keptBytes(), wholeBytes);
}
#endif

// Kept at its drawn size, a picture still comes out a pixel taller now and then as the
// view moves between pixels: drawn from itself with its last row once more, no copy made.
TEST_F(DrawFixture, APictureAPixelTallerThanItIsKeptRepeatsItsLastRow) {
    auto pic = writeNoisy(dir.file("pic.png"), 64, 64, 30); // 21.3 pixels here: kept at 21
    ASSERT_TRUE(pic);
    GameObject* o = spriteObject("pic", pic, {0, 0.9933f, 0}); // top at 29.4, bottom at 50.7
    WindowDevice w{kW, kH};
    const auto frame = w.draw(engine);
    EXPECT_EQ(w.device.keptBytes(), 21u * 21u * 4u) << "no copy a pixel larger";
    auto at = [&](int x, int y) { return frame[static_cast<size_t>(y) * kW + x]; };
    EXPECT_EQ(at(100, 50), at(100, 49)) << "the last row once more";
    EXPECT_NE(at(100, 51), at(100, 50)) << "and no further";
    (void)o;
}

// Pictures larger than the screen: one drawn within 1% of its kept size is drawn from
// itself, no copy made, and still covers the screen; one drawn much larger keeps only the
// part of its copy the screen shows, its source given up once that is made.
TEST_F(DrawFixture, PicturesLargerThanTheScreenKeepNoMoreThanTheyShow) {
    camera->background = Color{1, 0, 1, 1};
    auto backdrop = writeNoisy(dir.file("backdrop.png"), 400, 200, 10); // 40 x 20 units, kept whole
    ASSERT_TRUE(backdrop);
    GameObject* o = spriteObject("backdrop", backdrop, {0, 0, 0});
    o->setLocalScale({1.005f, 1.005f, 1});
    WindowDevice w{kW, kH};
    const auto frame = w.draw(engine);
    EXPECT_EQ(w.device.keptBytes(), 400u * 200u * 4u);
    EXPECT_EQ(std::count(frame.begin(), frame.end(), 0xFFFF00FFu), 0) << "no bare pixel";

    auto small = writeNoisy(dir.file("small.png"), 100, 50, 10); // drawn four times as large
    ASSERT_TRUE(small);
    o->setActive(false);
    spriteObject("loading", small, {0, 0, 0})->setLocalScale({4, 4, 1});
    WindowDevice l{kW, kH};
    const auto first = l.draw(engine);
    EXPECT_EQ(l.device.keptBytes(), static_cast<size_t>(kW) * kH * 4) << "the part seen, nothing else";
    EXPECT_EQ(l.draw(engine), first);
    EXPECT_EQ(l.device.keptBytes(), static_cast<size_t>(kW) * kH * 4);
}

} // namespace
} // namespace ld::test
