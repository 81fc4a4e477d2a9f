// A small world for drawing tests: a headless platform of 200 x 100 pixels, a camera
// showing 10 world units top to bottom (10 pixels per unit), images written as PNGs at
// test time, and pixel reads of the saved screenshot.
#pragma once

#include "common/TempDir.h"
#include "core/Camera.h"
#include "core/Engine.h"
#include "core/SceneDrawer.h"
#include "core/Sprite.h"
#include "platform/headless/HeadlessPlatform.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

namespace ld::test {

struct Rgb {
    int r = 0, g = 0, b = 0;
    // The tolerance applies to each channel separately and is inclusive: with 3, (252, 3, 0) is
    // near red but (251, 0, 0) is not.
    bool near(Rgb o, int tol = 3) const {
        return std::abs(r - o.r) <= tol && std::abs(g - o.g) <= tol && std::abs(b - o.b) <= tol;
    }
};
// Lets a failed pixel check print the colour it found.
inline std::ostream& operator<<(std::ostream& os, Rgb c) {
    return os << "(" << c.r << "," << c.g << "," << c.b << ")";
}

constexpr Rgb kRed{255, 0, 0}, kGreen{0, 255, 0}, kBlue{0, 0, 255}, kYellow{255, 255, 0}, kBlack{0, 0, 0};

// A loaded PNG (ARGB8888).
class Image {
public:
    // If loading or conversion fails, s_ stays null and ok() reports it. The conversion makes a
    // new surface, so the loaded one is freed here.
    explicit Image(const std::string& path) {
        SDL_Surface* raw = IMG_Load(path.c_str());
        if (raw) {
            s_ = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
            SDL_FreeSurface(raw);
        }
    }
    // The cast is there because SDL takes a non-const pointer. The frame stays the caller's; this
    // object owns only the converted copy.
    explicit Image(const SDL_Surface* frame)
        : s_(SDL_ConvertSurfaceFormat(const_cast<SDL_Surface*>(frame), SDL_PIXELFORMAT_ARGB8888, 0)) {}
    ~Image() {
        if (s_) SDL_FreeSurface(s_);
    }
    // A copy would free the same surface twice.
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;

    bool ok() const { return s_ != nullptr; }
    int width() const { return s_ ? s_->w : 0; }
    int height() const { return s_ ? s_->h : 0; }
    // Needs ok() to be true and x and y inside the picture. Pitch counts bytes, so the row is
    // found on a byte pointer before x indexes 32-bit pixels.
    std::uint32_t argb(int x, int y) const {
        return reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(s_->pixels) + y * s_->pitch)[x];
    }
    Rgb at(int x, int y) const {
        // For example, 0xFF00FF00 splits into red 0, green 255 and blue 0; alpha is left out.
        const std::uint32_t p = argb(x, y);
        return {static_cast<int>((p >> 16) & 0xFF), static_cast<int>((p >> 8) & 0xFF), static_cast<int>(p & 0xFF)};
    }
    int alphaAt(int x, int y) const { return static_cast<int>(argb(x, y) >> 24); }

private:
    SDL_Surface* s_ = nullptr;
};

// An 8 x 8 image in four quadrants: top-left red, top-right green, bottom-left blue,
// bottom-right yellow.
inline bool writeQuadrantPng(const std::string& path) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) return false;
    auto* px = static_cast<std::uint32_t*>(s->pixels);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            // For example, x 5 and y 2 is in the upper half and right of the middle, so it gets
            // green.
            std::uint32_t c = y < 4 ? (x < 4 ? 0xFFFF0000u : 0xFF00FF00u) : (x < 4 ? 0xFF0000FFu : 0xFFFFFF00u);
            // Pitch is in bytes and px steps by four, hence the division; a row may be longer than
            // its visible pixels.
            px[y * (s->pitch / 4) + x] = c;
        }
    const bool ok = IMG_SavePNG(s, path.c_str()) == 0;
    SDL_FreeSurface(s);
    return ok;
}

class DrawFixture : public ::testing::Test {
protected:
    static constexpr int kW = 200, kH = 100;

    // Declared first, so it is destroyed last, after the platform and the engine.
    TempDir dir;
    HeadlessPlatform platform{PlatformOptions{kW, kH}};
    Engine engine{EngineConfig{kW, kH, 1}};
    std::shared_ptr<Sprite> quadrants; // 4 x 4 world units (40 x 40 pixels)
    // Set by the scene builder in SetUp and null before that; the fixture never deletes it.
    Camera* camera = nullptr;

    void SetUp() override {
        // A fatal failure in SetUp makes GoogleTest skip the test body.
        ASSERT_NE(platform.renderer(), nullptr);
        quadrants = std::make_shared<Sprite>();
        quadrants->name = "quadrants";
        quadrants->file = dir.file("quadrants.png");
        quadrants->width = quadrants->height = 8;
        quadrants->pixelsPerUnit = 2;
        ASSERT_TRUE(writeQuadrantPng(quadrants->file));
        // The builder fills in camera when the scene is loaded below. It captures this, which is
        // fine because the engine is a member of the same fixture.
        engine.registerScene("Fixture", [this](Scene& s) {
            GameObject* cam = s.createObject("Main Camera");
            cam->tag = "MainCamera";
            cam->setLocalPosition({0, 0, -10});
            camera = cam->addComponent<Camera>();
            // Half the visible height: 5 gives 10 world units over 100 pixels, and 20 units over
            // the 200 pixel width.
            camera->orthographicSize = 5;
            // Opaque black, so a pixel where nothing was drawn compares equal to kBlack.
            camera->background = Color{0, 0, 0, 1};
        });
        engine.loadSceneNow("Fixture");
    }

    // A sprite made in code: drawn as a solid rectangle of its colour.
    static std::shared_ptr<Sprite> solid(float worldW, float worldH) {
        auto s = std::make_shared<Sprite>();
        s->name = "solid";
        // Sized at 100 pixels per world unit, with the sprite's own pixelsPerUnit left at its
        // default: 1.5 units become 150 pixels. The cast drops any fraction.
        s->width = static_cast<int>(worldW * 100);
        s->height = static_cast<int>(worldH * 100);
        return s;
    }

    GameObject* spriteObject(const std::string& name, std::shared_ptr<Sprite> sprite, Vec3 pos,
                             Color color = Color::white(), int order = 0, GameObject* parent = nullptr) {
        GameObject* o = engine.createObject(name, parent);
        // The position is local, so with a parent it is relative to that parent.
        o->setLocalPosition(pos);
        auto* sr = o->addComponent<SpriteRenderer>();
        sr->sprite = std::move(sprite);
        sr->color = color;
        sr->sortingOrder = order;
        return o;
    }

    // Draws the scene and reads back the saved screenshot.
    std::unique_ptr<Image> shoot() {
        drawScene(engine, *platform.renderer());
        const std::string path = dir.file("shot.png");
        // Null means the save failed; a file that was saved but can't be loaded gives an Image
        // whose ok() is false, so callers check both. Each shot overwrites the same file, but
        // earlier Images keep their own pixels.
        if (!platform.saveScreenshot(path)) return nullptr;
        return std::make_unique<Image>(path);
    }
};

} // namespace ld::test
