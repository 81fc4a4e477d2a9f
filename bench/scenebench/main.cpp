// scenebench: the game's scene changes as a child makes them, in a window (or headless):
// the splash opens the menu by itself, and every other scene is entered through the
// SceneLoader of the scene being left, with its two-second loading screen. For each scene:
//   first frame  the CPU time (all threads) from the end of the last drawing before it
//                (the splash's or the loading screen's) to the end of its first shown
//                frame: the old scene's unloading, the new one's build and wake, its
//                first frame's work, drawing and present
//   peak, left   the largest resident memory from the scene's load to the next one's
//                (its own loading screen included), and the resident memory as it was left
// then the largest resident memory of the whole run,
// and, for the menu, when it showed against the splash's planned 2.3 s.
//   scenebench [--headless] [--size WxH] [--stay S] [--scenes Menu,CharacterChooser,...]
// The first scene must be the menu, which the splash opens; each scene stays S seconds
// (default 4) before the next is opened. Progress goes to a fresh folder of its own.
#include "core/Engine.h"
#include "core/SceneDrawer.h"
#include "platform/Platform.h"
#include "scenes/GameScenes.h"
#include "shell/SceneLoader.h"

#include "../common/CpuClock.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

using namespace ld;
using ld::bench::cpuSeconds;

namespace {

// Resident memory now and at its peak (since the last reset), in MB.
double statusMb(const char* field) {
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind(field, 0) == 0) return std::atof(line.c_str() + std::strlen(field)) / 1024.0;
    return 0;
}
void resetPeak() { std::ofstream("/proc/self/clear_refs") << "5"; }

double wallSeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

SceneLoader* findLoader(Engine& engine) {
    SceneLoader* found = nullptr;
    engine.forEachLive([&](GameObject& o) {
        if (!found && o.activeInHierarchy())
            if (auto* l = o.getComponent<SceneLoader>()) found = l;
    });
    return found;
}

struct Visit {
    std::string scene;
    double firstFrameMs = 0;
    double peakMb = 0, leftMb = 0;
};

} // namespace

int main(int argc, char** argv) {
    bool headless = false;
    int w = 1366, h = 768;
    double stay = 4;
    std::vector<std::string> journey = {"Menu",      "CharacterChooser", "LevelChooser", "GamePlay1", "GamePlay2",
                                        "GamePlay3", "GamePlay4",        "Aquarium",     "Menu"};
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--headless")) headless = true;
        else if (i + 1 < argc && !std::strcmp(argv[i], "--size")) std::sscanf(argv[++i], "%dx%d", &w, &h);
        else if (i + 1 < argc && !std::strcmp(argv[i], "--stay")) stay = std::atof(argv[++i]);
        else if (i + 1 < argc && !std::strcmp(argv[i], "--scenes")) {
            journey.clear();
            std::stringstream list(argv[++i]);
            for (std::string s; std::getline(list, s, ',');) journey.push_back(s);
        }
    }
    PlatformOptions popt;
    popt.width = w;
    popt.height = h;
    std::string error;
    auto platform = headless ? createHeadlessPlatform(popt) : createWindowPlatform(popt, error);
    if (!platform) {
        std::fprintf(stderr, "scenebench: %s\n", error.c_str());
        return 1;
    }
    const auto data = std::filesystem::temp_directory_path() / ("littlediver-scenebench-" + std::to_string(getpid()));
    std::filesystem::create_directories(data);
    {
        EngineConfig cfg;
        cfg.screenWidth = w;
        cfg.screenHeight = h;
        cfg.seed = 5;
        cfg.dataFolder = data.string();
        cfg.assetFolder = LD_BUILD_ASSET_DIR;
        Engine engine(cfg);
        engine.setAudioBackend(platform->createAudio());
        registerGameScenes(engine);
        engine.loadSceneNow("Splash");
        if (!headless && platform->renderer()) prepareActiveScene(engine, *platform->renderer());

        std::vector<Visit> visits;
        size_t next = 1;            // the journey's scene to open next (the splash opens the first)
        double splashShown = 0;     // when the splash's first frame came on screen
        double menuShown = 0;
        double drawnAt = 0;         // CPU time at the end of the last drawing
        double changeStartedAt = -1; // drawnAt of the frame that loaded a scene
        double inScene = 0;         // seconds of frame time since the scene's first frame
        double runPeak = 0;         // the largest resident memory of the whole run, MB
        bool opened = false;
        std::string scene = engine.activeSceneName();
        RenderDevice* device = platform->renderer();
        const bool drawAll = platform->drawsEveryFrame() || headless;
        for (long frame = 0;; ++frame) {
            if (!platform->pumpEvents(engine)) break;
            const double dt = platform->nextFrameSeconds();
            engine.frame(static_cast<float>(dt), [&] {
                if (drawAll && device) drawScene(engine, *device);
                drawnAt = cpuSeconds();
            });
            platform->present();
            const double now = wallSeconds();
            // When the frame came on screen, before any wait for the next one.
            const double shownAt = platform->presentedAt() >= 0 ? platform->presentedAt() : now;
            inScene += dt;
            if (frame == 0) splashShown = shownAt;
            if (changeStartedAt >= 0) {
                // The first frame of the scene loaded at the end of the frame before.
                Visit v;
                v.scene = scene;
                v.firstFrameMs = (cpuSeconds() - changeStartedAt) * 1e3;
                visits.push_back(v);
                if (scene == "Menu" && menuShown == 0) menuShown = shownAt;
                changeStartedAt = -1;
                inScene = 0;
                opened = false;
            }
            const std::string active = engine.activeSceneName();
            if (active != scene) {
                // A scene was loaded at the end of this frame: what came before is done.
                if (!visits.empty()) {
                    visits.back().peakMb = statusMb("VmHWM:");
                    visits.back().leftMb = statusMb("VmRSS:");
                }
                runPeak = std::max(runPeak, statusMb("VmHWM:"));
                resetPeak();
                scene = active;
                changeStartedAt = drawnAt;
                continue;
            }
            if (scene == "Splash" || opened || inScene < stay) continue;
            if (next >= journey.size()) break;
            SceneLoader* loader = findLoader(engine);
            if (!loader) {
                std::fprintf(stderr, "scenebench: %s has no SceneLoader\n", scene.c_str());
                break;
            }
            loader->openScene(journey[next++]);
            opened = true;
        }
        if (!visits.empty()) {
            visits.back().peakMb = statusMb("VmHWM:");
            visits.back().leftMb = statusMb("VmRSS:");
        }
        std::printf("%s %dx%d\n", headless ? "headless" : "window", w, h);
        std::printf("%-18s %14s %10s %10s\n", "scene", "first frame ms", "peak MB", "left MB");
        for (const auto& v : visits)
            std::printf("%-18s %14.1f %10.1f %10.1f\n", v.scene.c_str(), v.firstFrameMs, v.peakMb, v.leftMb);
        runPeak = std::max(runPeak, statusMb("VmHWM:"));
        std::printf("largest resident memory of the run (the splash included) %.1f MB\n", runPeak);
        if (menuShown > 0)
            std::printf("menu shown %.1f ms after the splash's first frame: %.1f ms after its planned 2300 ms\n",
                        (menuShown - splashShown) * 1e3, (menuShown - splashShown - 2.3) * 1e3);
        engine.shutdown();
    }
    std::filesystem::remove_all(data);
    return 0;
}
