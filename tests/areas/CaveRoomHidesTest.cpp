// The caves' rooms in a window, whose renderer keeps pictures at their drawn size and only
// as far as a screen no wider than the level shows them: the room's solid part is solid in
// its art, and as the camera slides into the cave the room hides the bands' sides, so no
// band is made whole for them, and no pixel of any frame lets the bare colour through.
#include "AssetFixture.h"

#include "core/Camera.h"
#include "core/Sprite.h"
#include "level/CaveAreaController.h"
#include "level/SmoothCamera2D.h"
#include "platform/sdl/SdlRenderDevice.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace ld::test {
namespace {

std::vector<std::uint32_t> pixels(const SDL_Surface* s) {
    std::vector<std::uint32_t> out;
    for (int y = 0; y < s->h; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(s->pixels) +
                                                                 y * s->pitch);
        out.insert(out.end(), row, row + s->w);
    }
    return out;
}

TEST(CaveRoomHidesTest, TheRoomsSolidPartIsSolidInItsArt) {
    if (!assetsBuilt()) GTEST_SKIP() << "the assets were not built";
    AssetWorld world(1366, 768);
    for (const char* scene : {"GamePlay1", "GamePlay4"}) {
        SCOPED_TRACE(scene);
        world.engine->loadSceneNow(scene);
        GameObject* room = world.engine->find("CaveRoom");
        ASSERT_NE(room, nullptr);
        const Sprite& s = *room->getComponent<SpriteRenderer>()->sprite;
        ASSERT_GT(s.solid.w, 0);
        SDL_Surface* raw = IMG_Load(s.file.c_str());
        ASSERT_NE(raw, nullptr);
        SDL_Surface* argb = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(raw);
        ASSERT_NE(argb, nullptr);
        int seeThrough = 0;
        for (int y = s.solid.y; y < s.solid.y + s.solid.h; ++y) {
            const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(argb->pixels) +
                                                                     y * argb->pitch);
            for (int x = s.solid.x; x < s.solid.x + s.solid.w; ++x) seeThrough += row[x] >> 24 != 255 ? 1 : 0;
        }
        SDL_FreeSurface(argb);
        EXPECT_EQ(seeThrough, 0);
    }
}

struct Size {
    int w, h;
};

TEST(CaveRoomHidesTest, SlidingIntoTheCaveShowsNoBareColourAndKeepsTheBandsInPart) {
    if (!assetsBuilt()) GTEST_SKIP() << "the assets were not built";
    for (const Size size : {Size{1366, 768}, Size{1024, 768}}) {
        AssetWorld world(size.w, size.h);
        // A window's renderer; the surface it draws on goes after it.
        std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)> frame(
            SDL_CreateRGBSurfaceWithFormat(0, size.w, size.h, 32, SDL_PIXELFORMAT_ARGB8888), SDL_FreeSurface);
        auto device = std::make_unique<SdlRenderDevice>(SDL_CreateSoftwareRenderer(frame.get()), true);
        device->drawsInto(frame.get());
        for (const char* scene : {"GamePlay1", "GamePlay4"}) {
            world.engine->loadSceneNow(scene);
            world.frames(2);
            Camera* cam = world.engine->mainCamera();
            cam->gameObject().getComponent<SmoothCamera2D>()->setEnabled(false); // placed by the test
            const bool left = world.engine->find("Area1")->getComponent<CaveAreaController>()->isLeft;
            const float z = cam->gameObject().position().z;
            // A camera slides in at the height it had at the mouth, a little off the room's band.
            for (float dy : {-0.8f, -0.3f, 0.0f, 0.3f, 0.8f})
                for (int step = 0; step <= 12; ++step) {
                    const float x = (left ? -27.32f : 27.32f) * static_cast<float>(step) / 12;
                    SCOPED_TRACE(std::string(scene) + " " + std::to_string(size.w) + "x" + std::to_string(size.h) +
                                 " camera at " + std::to_string(x) + ", " + std::to_string(dy) + " off the band");
                    cam->gameObject().setPosition({x, CaveAreaController::kCaveY + dy, z});
                    cam->background = Color::rgb(0xFF00FF);
                    drawScene(*world.engine, *device);
                    const auto first = pixels(frame.get());
                    cam->background = Color::rgb(0x00FF00);
                    drawScene(*world.engine, *device);
                    const auto second = pixels(frame.get());
                    int bare = 0;
                    for (size_t i = 0; i < first.size(); ++i) bare += first[i] != second[i] ? 1 : 0;
                    ASSERT_EQ(bare, 0);
                }
            // Within the room's solid part's reach above and below its band, the bands'
            // sides were hidden all the way: they are still kept in part.
            for (int b = 0; b < 3; ++b) {
                const GameObject* band = world.engine->find("Band" + std::to_string(b));
                ASSERT_NE(band, nullptr);
                EXPECT_TRUE(device->keepsOnlyPart(*band->getComponent<SpriteRenderer>()->sprite))
                    << scene << " band " << b;
            }
        }
    }
}

} // namespace
} // namespace ld::test
