// levelbench: the cost of one frame of a sea area (the first unless named), update and
// offscreen drawing at 1366x768, with the diver swimming to a tap every two seconds.
//   levelbench [--scene GamePlayN] [--frames F] [--size WxH] [--no-draw]
#include "core/Engine.h"
#include "core/SceneDrawer.h"
#include "platform/Platform.h"
#include "scenes/GameScenes.h"

#include "../common/CpuClock.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

using namespace ld;
using ld::bench::cpuSeconds;

// Options are parsed first, then the platform, engine and scene are built outside the timing, so
// the figures cover frames alone and no loading.
int main(int argc, char** argv) {
    int frames = 1200, w = 1366, h = 768;
    bool draw = true;
    std::string scene = "GamePlay1";
    for (int i = 1; i < argc; ++i) {
        // True when another argument follows; an option that needs a value is skipped if it comes
        // last.
        const bool value = i + 1 < argc;
        if (!std::strcmp(argv[i], "--no-draw")) draw = false;
        else if (value && !std::strcmp(argv[i], "--frames"))
            frames = std::atoi(argv[++i]);
        else if (value && !std::strcmp(argv[i], "--size"))
            std::sscanf(argv[++i], "%dx%d", &w, &h);
        else if (value && !std::strcmp(argv[i], "--scene"))
            scene = argv[++i];
    }
    PlatformOptions popt;
    popt.width = w;
    popt.height = h;
    auto platform = createHeadlessPlatform(popt);
    EngineConfig cfg;
    cfg.screenWidth = w;
    cfg.screenHeight = h;
    // A fixed seed, together with the fixed time step and scripted taps below, keeps the workload
    // alike from run to run.
    cfg.seed = 3;
    // The level saves its found objects on leaving: into a folder of the bench's own.
    const auto data = std::filesystem::temp_directory_path() / "littlediver-levelbench";
    std::filesystem::create_directories(data);
    cfg.dataFolder = data.string();
    cfg.assetFolder = LD_BUILD_ASSET_DIR;
    // A missing index only warns; the run goes on and still prints its figures.
    if (!std::filesystem::exists(cfg.assetFolder + "/index.json"))
        std::fprintf(stderr, "no built assets in %s: drawing empty sprites\n", cfg.assetFolder.c_str());
    Engine engine(cfg);
    engine.setAudioBackend(platform->createAudio());
    registerGameScenes(engine);
    engine.loadSceneNow(scene);
    RenderDevice* device = platform->renderer();

    std::vector<double> costs;
    const float taps[][2] = {{1000, 200}, {300, 600}, {700, 400}, {200, 150}, {1200, 650}};
    for (int f = 0; f < frames; ++f) {
        // 120 frames of 1/60 s make two seconds. Presses fall on frames 10, 130, 250 and so on,
        // each released one frame later; frame 250 takes entry 250 / 120 = 2, {700, 400}.
        if (f % 120 == 10) {
            const auto* t = taps[(f / 120) % 5];
            // The table counts y from the top and the engine from the bottom: 200 becomes 568 at
            // height 768.
            engine.queuePointerEvent({PointerEvent::Type::down, t[0], static_cast<float>(h) - t[1]});
        } else if (f % 120 == 11) {
            const auto* t = taps[(f / 120) % 5];
            engine.queuePointerEvent({PointerEvent::Type::up, t[0], static_cast<float>(h) - t[1]});
        }
        const double t0 = cpuSeconds();
        // Drawing happens inside the frame call, so its CPU time is counted too; with --no-draw
        // the callback does nothing.
        engine.frame(1.0f / 60.0f, [&] {
            if (draw) drawScene(engine, *device);
        });
        costs.push_back(cpuSeconds() - t0);
    }
    // Sorted so that percentiles can be read by index: of 1200 frames, entry 600 is the median and
    // entry 1140 the p95.
    std::sort(costs.begin(), costs.end());
    std::printf("%s %dx%d %s frames %d median frame %.3f ms p95 %.3f ms\n", scene.c_str(), w, h,
                draw ? "update+draw" : "update only", frames, costs[costs.size() / 2] * 1e3,
                costs[costs.size() * 95 / 100] * 1e3);
    return 0;
}
