// littlediver: the game. See --help for the desktop, testing and reviewing options.
#include "app/InvariantChecker.h"
#include "app/Options.h"
#include "app/ReplayScript.h"
#include "app/Runtime.h"
#include "app/TreeDump.h"
#include "app/WatchedPreferences.h"
#include "core/Engine.h"
#include "core/Log.h"
#include "core/SceneDrawer.h"
#include "platform/Platform.h"
#include "progress/DataFolderLock.h"
#include "progress/GameLanguage.h"
#include "progress/HiddenObjectsFile.h"
#include "progress/ProgressDump.h"
#include "progress/SaveListener.h"
#include "progress/SqlitePreferences.h"
#include "scenes/GameScenes.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <unistd.h>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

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

// One run of the game: the data folder's lock, the window, the saved progress, the
// engine and the loop, in the order they are made and (backwards) taken down.
class Game {
public:
    // Null after printing why (with `code` the exit code) when the run cannot start.
    static std::unique_ptr<Game> start(const Options& opt, int& code) {
        std::unique_ptr<Game> g(new Game(opt));
        code = g->open();
        if (code != 0) return nullptr;
        return g;
    }

    ~Game() {
        if (runtime_) {
            runtime_.reset();
            engine_->shutdown();
        }
        // The engine goes before the store: leaving the last scene saves into it.
        if (watched_) watched_->setListener(nullptr);
        checker_.reset();
        engine_.reset();
        watched_.reset();
        prefs_.reset();
        platform_.reset();
    }

    bool step() { return runtime_->step(); }
    // The exit code of a run whose step() said false; prints the tree when asked.
    int finish() {
        const int code = runtime_->finish();
        if (opt_.dumpTree) std::cout << dumpTree(*engine_) << std::flush;
        return code;
    }
    Engine& engine() { return *engine_; }

private:
    explicit Game(const Options& opt) : opt_(opt), lock_(opt.dataDir, DataFolderLock::Mode::Exclusive) {}

    int open() {
        // One game per data folder, taken before anything opens a window or reads progress.
        if (lock_.busy()) return fail(1, lock_.problem());
        if (lock_.status() != DataFolderLock::Status::Held)
            debugLog("Progress - " + lock_.problem() + "; running unlocked");

        std::string error;
        std::vector<ReplayCommand> script;
        if (!opt_.script.empty()) {
            std::ifstream in(opt_.script);
            if (!in) return fail(2, "cannot read the script " + opt_.script);
            std::stringstream text;
            text << in.rdbuf();
            auto cmds = parseReplayScript(text.str(), error);
            if (!cmds) return fail(2, "script " + opt_.script + ": " + error);
            script = std::move(*cmds);
        }

        const std::string assets = findAssetFolder();
        PlatformOptions popt;
        popt.width = opt_.width;
        popt.height = opt_.height;
        popt.httpServer = opt_.httpServer;
        if (opt_.headless) {
            platform_ = createHeadlessPlatform(popt);
            if (!platform_) return fail(1, "this build has no headless runs");
        } else {
            if (!assets.empty()) popt.iconFile = assets + "/Icon/littlediver.png";
            platform_ = createWindowPlatform(popt, error);
            if (!platform_) {
                std::fprintf(stderr, "littlediver: %s; run with --headless to play without a window.\n",
                             error.empty() ? "no display found" : error.c_str());
                return 1;
            }
        }
        Platform* p = platform_.get();
        setSaveListener([p, this] {
            p->persist();
            if (opt_.logSaves) logSaved();
        });

        prefs_ = std::make_unique<SqlitePreferences>(opt_.dataDir);
        PreferencesStore* store = prefs_.get();
        if (opt_.invariants) {
            watched_ = std::make_unique<WatchedPreferences>(*prefs_);
            store = watched_.get();
        }
        EngineConfig cfg;
        cfg.screenWidth = opt_.width;
        cfg.screenHeight = opt_.height;
        cfg.seed = opt_.seed;
        cfg.dataFolder = opt_.dataDir;
        cfg.assetFolder = assets;
        engine_ = std::make_unique<Engine>(cfg);
        engine_->setPreferences(store);
        // Every scene is built in the stored language (GameScenes); this settles it first.
        engine_->resources().setLanguage(startLanguage(*store, opt_.language, platform_->systemLocale()));
        engine_->setAudioBackend(platform_->createAudio());
        engine_->setHttpClient(platform_->createHttp());
        engine_->urlOpener = [p](const std::string& url) { return p->openUrl(url); };
        registerGameScenes(*engine_);

        if (opt_.scene) {
            if (!engine_->hasScene(*opt_.scene)) return fail(2, "there is no scene named " + *opt_.scene);
            engine_->loadSceneNow(*opt_.scene);
        } else if (auto first = engine_->sceneNameAt(0)) {
            engine_->loadSceneNow(*first);
        }
        // A window shows the first scene at once: its images are ready before its first
        // frame, so the splash's clock and what the child sees start together.
        if (platform_->drawsEveryFrame() && platform_->renderer()) prepareActiveScene(*engine_, *platform_->renderer());
        runtime_ = std::make_unique<Runtime>(*engine_, platform_.get(), opt_, std::move(script));
        if (opt_.invariants) {
            checker_ = std::make_unique<InvariantChecker>(*engine_, opt_.dataDir);
            checker_->begin(*prefs_);
            watched_->setListener([this](const std::string& key, const PreferencesStore::Value* value) {
                checker_->written(*prefs_, key, value);
            });
            runtime_->setInvariants(checker_.get());
        }
        return 0;
    }

    // One line after each finished save: what the data folder holds by then. A run
    // killed at any moment must leave at least that much (scripts/kill-campaign).
    void logSaved() const {
        if (!prefs_) return; // the store is still being opened
        nlohmann::ordered_json prefs = nlohmann::ordered_json::object();
        for (const auto& [key, value] : prefs_->all()) {
            if (const auto* i = std::get_if<std::int32_t>(&value))
                prefs[key] = *i;
            else
                prefs[key] = std::get<std::string>(value);
        }
        nlohmann::ordered_json doc = {{"prefs", prefs}, {"hiddenObjects", nullptr}};
        const HiddenObjectsRead hidden = HiddenObjectsFile::read(opt_.dataDir);
        if (hidden.status == HiddenObjectsRead::Status::Ok) doc["hiddenObjects"] = hidden.names;
        debugLog("Saved - " + doc.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
    }

    const Options opt_;
    DataFolderLock lock_;
    std::unique_ptr<Platform> platform_;
    std::unique_ptr<SqlitePreferences> prefs_;
    std::unique_ptr<WatchedPreferences> watched_;
    std::unique_ptr<Engine> engine_;
    std::unique_ptr<InvariantChecker> checker_;
    std::unique_ptr<Runtime> runtime_;
};

#ifdef __EMSCRIPTEN__
// The browser calls the loop once per animation frame, after main has returned; the
// page learns the exit code when the run ends.
Game* theGame = nullptr;

void tellPage(int code) {
    MAIN_THREAD_EM_ASM(
        {
            if (Module.ldExited) Module.ldExited($0);
        },
        code);
}

void browserFrame() {
    if (theGame->step()) return;
    emscripten_cancel_main_loop();
    const int code = theGame->finish();
    delete theGame;
    theGame = nullptr;
    setSaveListener(nullptr);
    tellPage(code);
}
#endif

} // namespace

#ifdef __EMSCRIPTEN__
// Prints the scene's tree as --dump-tree would, at any moment of a run (the page's tests
// find objects on screen with it).
extern "C" EMSCRIPTEN_KEEPALIVE void ld_dump_tree() {
    if (theGame) std::cout << dumpTree(theGame->engine()) << std::flush;
}

// The active scene's name ("" once the run has ended), for the page's tests to wait on.
extern "C" EMSCRIPTEN_KEEPALIVE const char* ld_scene_name() {
    static std::string name;
    name = theGame ? theGame->engine().activeSceneName() : std::string();
    return name.c_str();
}
#endif

static int play(int argc, char** argv) {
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

    int code = 0;
    auto game = Game::start(opt, code);
    if (!game) return code;
#ifdef __EMSCRIPTEN__
    theGame = game.release();
    emscripten_set_main_loop(browserFrame, 0, false);
    return 0;
#else
    while (game->step()) {
    }
    code = game->finish();
    game.reset();
    setSaveListener(nullptr);
    return code;
#endif
}

int main(int argc, char** argv) {
    const int code = play(argc, argv);
#ifdef __EMSCRIPTEN__
    // A run that never started its loop (a bad option, a dump) has ended already.
    if (!theGame) tellPage(code);
#endif
    return code;
}
