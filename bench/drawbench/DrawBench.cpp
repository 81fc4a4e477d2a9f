// drawbench: what the world drawing costs over the plainest SDL loop.
//
// For N = 100, 1,000 and 10,000 sprites of one 64 x 64 image scattered over a 1366 x 768
// view, both sides draw onto the same offscreen software surface with the same renderer:
//   ours: drawScene (walk, cull, sort by depth, project) and the render device
//         (two textured triangles per sprite);
//   bare: SDL_RenderCopyF of the same texture at the same rectangles.
// Prints the median frame time of each and their ratio.
#include "core/Camera.h"
#include "core/Engine.h"
#include "core/SceneDrawer.h"
#include "core/Sprite.h"
#include "platform/headless/HeadlessPlatform.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

using namespace ld;

namespace {

constexpr int kW = 1366, kH = 768;
constexpr int kImage = 64;

std::string writeImage() {
    const std::string path = (std::filesystem::temp_directory_path() / "drawbench-sprite.png").string();
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, kImage, kImage, 32, SDL_PIXELFORMAT_ARGB8888);
    auto* px = static_cast<Uint32*>(s->pixels);
    for (int y = 0; y < kImage; ++y)
        for (int x = 0; x < kImage; ++x) {
            const int dx = x - kImage / 2, dy = y - kImage / 2;
            const bool inside = dx * dx + dy * dy < (kImage / 2) * (kImage / 2);
            px[y * (s->pitch / 4) + x] = inside ? 0xFF000000u | static_cast<Uint32>((x * 4) << 16 | (y * 4) << 8 | 0xC0)
                                                : 0x00000000u;
        }
    IMG_SavePNG(s, path.c_str());
    SDL_FreeSurface(s);
    return path;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

template <class F> double timeFrames(int frames, F&& drawOne) {
    using clock = std::chrono::steady_clock;
    drawOne(); // warm-up: textures loaded, caches filled
    std::vector<double> ms;
    for (int i = 0; i < frames; ++i) {
        const auto t0 = clock::now();
        drawOne();
        ms.push_back(std::chrono::duration<double, std::milli>(clock::now() - t0).count());
    }
    return median(ms);
}

} // namespace

int main(int argc, char** argv) {
    const int frames = argc > 1 ? std::max(1, std::atoi(argv[1])) : 30;
    const std::string image = writeImage();
    std::printf("%8s %12s %12s %8s\n", "sprites", "ours ms", "bare ms", "ratio");
    for (int n : {100, 1000, 10000}) {
        HeadlessPlatform platform(PlatformOptions{kW, kH});
        if (!platform.device()) {
            std::fprintf(stderr, "drawbench: no offscreen renderer\n");
            return 1;
        }
        Engine engine(EngineConfig{kW, kH, 1});
        auto sprite = std::make_shared<Sprite>();
        sprite->name = "ball";
        sprite->file = image;
        sprite->width = sprite->height = kImage;

        std::mt19937 rng(7);
        std::uniform_real_distribution<float> ux(-13.0f, 13.0f), uy(-7.4f, 7.4f), uz(-5.0f, 5.0f);
        std::vector<SDL_FRect> rects;
        engine.registerScene("Bench", [&](Scene& s) {
            GameObject* cam = s.createObject("Main Camera");
            cam->tag = "MainCamera";
            cam->setLocalPosition({0, 0, -10});
            cam->addComponent<Camera>();
            for (int i = 0; i < n; ++i) {
                GameObject* o = s.createObject("ball");
                o->setLocalPosition({ux(rng), uy(rng), uz(rng)});
                o->addComponent<SpriteRenderer>()->sprite = sprite;
            }
        });
        engine.loadSceneNow("Bench");

        // The bare loop's rectangles: the same sprites in the same order, already sorted.
        Camera* cam = engine.mainCamera();
        const float ppu = kH / (2 * cam->orthographicSize);
        const float side = sprite->worldSize().x * ppu;
        std::vector<std::pair<float, SDL_FRect>> placed;
        for (auto& root : engine.activeScene()->roots()) {
            if (!root->getComponent<SpriteRenderer>()) continue;
            const Vec3 p = root->position();
            placed.push_back({p.z, SDL_FRect{(p.x * ppu + kW * 0.5f) - side / 2, (kH * 0.5f - p.y * ppu) - side / 2,
                                             side, side}});
        }
        std::stable_sort(placed.begin(), placed.end(), [](auto& a, auto& b) { return a.first > b.first; });
        for (auto& pr : placed) rects.push_back(pr.second);

        SDL_Renderer* r = platform.device()->sdlRenderer();
        const double ours = timeFrames(frames, [&] { drawScene(engine, *platform.renderer()); });

        SDL_Texture* tex = IMG_LoadTexture(r, image.c_str());
        SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
        const double bare = timeFrames(frames, [&] {
            SDL_SetRenderDrawColor(r, 11, 61, 92, 255);
            SDL_RenderClear(r);
            for (const auto& rc : rects) SDL_RenderCopyF(r, tex, nullptr, &rc);
            SDL_RenderFlush(r);
        });
        SDL_DestroyTexture(tex);
        std::printf("%8d %12.3f %12.3f %8.2f\n", n, ours, bare, bare > 0 ? ours / bare : 0.0);
        engine.shutdown();
    }
    std::filesystem::remove(image);
    return 0;
}
