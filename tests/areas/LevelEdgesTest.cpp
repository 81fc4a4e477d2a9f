// What the screen shows at the edges of each sea area: at the camera's left and right
// limits in every band, and from inside a cave, on screens from 4:3 to 21:9, the frame's
// outermost columns and rows show the sea's art, never the bare colour behind it.
//
// Each view is drawn twice over two different background colours; a pixel that differs
// between the two lets the background through, however little.
#include "AssetFixture.h"

#include "core/Camera.h"
#include "level/CaveAreaController.h"
#include "level/SmoothCamera2D.h"

#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace ld::test {
namespace {

struct Size {
    int w, h;
};
constexpr Size kSizes[] = {{1024, 768}, {2048, 1536}, {1366, 768}, {2400, 1080}, {2560, 1080}};

// The frame's outermost columns and rows, in one list.
std::vector<std::uint32_t> edgePixels(const SDL_Surface* s) {
    std::vector<std::uint32_t> out;
    auto at = [s](int x, int y) {
        return reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(s->pixels) + y * s->pitch)[x];
    };
    for (int y = 0; y < s->h; ++y) {
        out.push_back(at(0, y));
        out.push_back(at(s->w - 1, y));
    }
    for (int x = 0; x < s->w; ++x) {
        out.push_back(at(x, 0));
        out.push_back(at(x, s->h - 1));
    }
    return out;
}

// How many edge pixels let the background through in the view from (x, y).
int bareEdgePixels(AssetWorld& world, Vec3 cameraPos) {
    Camera* cam = world.engine->mainCamera();
    cam->gameObject().setPosition(cameraPos);
    cam->background = Color::rgb(0xFF00FF);
    world.draw();
    const auto first = edgePixels(world.platform->frame());
    cam->background = Color::rgb(0x00FF00);
    world.draw();
    const auto second = edgePixels(world.platform->frame());
    int bare = 0;
    for (size_t i = 0; i < first.size(); ++i) bare += first[i] != second[i] ? 1 : 0;
    return bare;
}

TEST(LevelEdgesTest, NoBareColourAtTheEdgesAtTheLevelsLimitsAndInTheCaves) {
    if (!assetsBuilt()) GTEST_SKIP() << "the assets were not built";
    for (const Size& size : kSizes) {
        AssetWorld world(size.w, size.h);
        for (int area = 1; area <= 4; ++area) {
            const std::string scene = "GamePlay" + std::to_string(area);
            world.engine->loadSceneNow(scene);
            world.frames(2);
            auto* follow = world.engine->mainCamera()->gameObject().getComponent<SmoothCamera2D>();
            ASSERT_NE(follow, nullptr);
            follow->setEnabled(false); // the test places the camera itself
            const float S = follow->bandHeight();
            const float z = world.engine->mainCamera()->gameObject().position().z;
            for (int band = 0; band < follow->depth; ++band) {
                const float y = std::clamp(-S * static_cast<float>(band), -follow->downDiff, follow->upDiff);
                for (float x : {-follow->leftDiff, follow->rightDiff}) {
                    SCOPED_TRACE(scene + " " + std::to_string(size.w) + "x" + std::to_string(size.h) + " band " +
                                 std::to_string(band) + " camera x " + std::to_string(x));
                    EXPECT_EQ(bareEdgePixels(world, {x, y, z}), 0);
                }
            }
            // In a cave the camera keeps the height it had at the mouth, a little above
            // or below the room's band.
            if (GameObject* mouth = world.engine->find("Area1")) {
                const bool left = mouth->getComponent<CaveAreaController>()->isLeft;
                for (float dy : {-0.8f, 0.0f, 0.8f}) {
                    SCOPED_TRACE(scene + " " + std::to_string(size.w) + "x" + std::to_string(size.h) +
                                 " in the cave, " + std::to_string(dy) + " off its band");
                    EXPECT_EQ(bareEdgePixels(world, {left ? -27.32f : 27.32f, CaveAreaController::kCaveY + dy, z}), 0);
                }
            }
        }
    }
}

} // namespace
} // namespace ld::test
