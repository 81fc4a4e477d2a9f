// littlediver: the game. See --help for the desktop, testing and reviewing options.
#include "app/Options.h"
#include "app/ReplayScript.h"
#include "app/Runtime.h"
#include "app/TreeDump.h"
#include "core/Engine.h"
#include "core/Log.h"
#include "platform/Platform.h"
#include "progress/DataFolderLock.h"
#include "progress/ProgressDump.h"
#include "progress/SqlitePreferences.h"
#include "scenes/GameScenes.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace ld;

namespace {

std::string executableDir() {
    std::error_code ec;
    auto p = fs::read_symlink("/proc/self/exe", ec);
    return ec ? std::string(".") : p.parent_path().string();
}

// The built assets: beside the program (installed or in the build tree), else where
// the build put them.
std::string findAssetFolder() {
    const std::string exe = executableDir();
    const std::string candidates[] = {
        exe + "/assets",
        exe + "/../share/littlediver/assets",
        exe + "/../../assets",
#ifdef LD_BUILD_ASSET_DIR
        LD_BUILD_ASSET_DIR,
#endif
    };
    for (const auto& c : candidates)
        if (fs::exists(c + "/index.json")) return fs::weakly_canonical(c).string();
    return {};
}

int fail(int code, const std::string& message) {
    std::fprintf(stderr, "littlediver: %s\n", message.c_str());
    if (code == 2) std::fputs(usageText().c_str(), stderr);
    return code;
}

} // namespace

int main(int argc, char** argv) {
    std::string error;
    auto parsed = parseOptions(argc, argv, error);
    if (!parsed) return fail(2, error);
    const Options& opt = *parsed;
    if (opt.help) {
        std::fputs(usageText().c_str(), stdout);
        return 0;
    }
    if (!opt.logFile.empty() && !logging::setFile(opt.logFile))
        return fail(2, "cannot write the log file " + opt.logFile);

    if (opt.dumpProgress) return dumpProgress(opt.dataDir, std::cout, std::cerr);
    if (!opt.restoreProgress.empty()) return restoreProgress(opt.dataDir, opt.restoreProgress, std::cerr);

    // One game per data folder, taken before anything opens a window or reads progress.
    DataFolderLock lock(opt.dataDir, DataFolderLock::Mode::Exclusive);
    if (lock.busy()) return fail(1, lock.problem());
    if (lock.status() != DataFolderLock::Status::Held) debugLog("Progress - " + lock.problem() + "; running unlocked");

    std::vector<ReplayCommand> script;
    if (!opt.script.empty()) {
        std::ifstream in(opt.script);
        if (!in) return fail(2, "cannot read the script " + opt.script);
        std::stringstream text;
        text << in.rdbuf();
        auto cmds = parseReplayScript(text.str(), error);
        if (!cmds) return fail(2, "script " + opt.script + ": " + error);
        script = std::move(*cmds);
    }

    const std::string assets = findAssetFolder();
    PlatformOptions popt;
    popt.width = opt.width;
    popt.height = opt.height;
    popt.httpServer = opt.httpServer;
    std::unique_ptr<Platform> platform;
    if (opt.headless) {
        platform = createHeadlessPlatform(popt);
    } else {
        if (!assets.empty()) popt.iconFile = assets + "/Icon/littlediver.png";
        platform = createWindowPlatform(popt, error);
        if (!platform) {
            std::fprintf(stderr, "littlediver: %s; run with --headless to play without a window.\n",
                         error.empty() ? "no display found" : error.c_str());
            return 1;
        }
    }

    // The store outlives the engine: leaving the last scene saves into it.
    SqlitePreferences prefs(opt.dataDir);
    int code = 0;
    {
        EngineConfig cfg;
        cfg.screenWidth = opt.width;
        cfg.screenHeight = opt.height;
        cfg.seed = opt.seed;
        cfg.dataFolder = opt.dataDir;
        cfg.assetFolder = assets;
        Engine engine(cfg);
        engine.setPreferences(&prefs);
        engine.setAudioBackend(platform->createAudio());
        engine.setHttpClient(platform->createHttp());
        Platform* p = platform.get();
        engine.urlOpener = [p](const std::string& url) { return p->openUrl(url); };
        registerGameScenes(engine);

        if (opt.scene) {
            if (!engine.hasScene(*opt.scene)) return fail(2, "there is no scene named " + *opt.scene);
            engine.loadSceneNow(*opt.scene);
        } else if (auto first = engine.sceneNameAt(0)) {
            engine.loadSceneNow(*first);
        }

        Runtime runtime(engine, platform.get(), opt, std::move(script));
        code = runtime.run();
        if (opt.dumpTree) std::cout << dumpTree(engine) << std::flush;
        engine.shutdown();
    }
    return code;
}
