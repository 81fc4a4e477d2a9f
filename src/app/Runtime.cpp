#include "app/Runtime.h"

#include "app/InvariantChecker.h"
#include "app/Monkey.h"
#include "app/ScreenReach.h"
#include "core/Camera.h"
#include "core/Engine.h"
#include "core/Log.h"
#include "core/SceneDrawer.h"
#include "core/UICanvas.h"
#include "platform/Platform.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <thread>

namespace ld {

namespace {
constexpr double kFixedStep = 1.0 / 60.0;
constexpr double kEps = 1e-9;

// "; memory peak P MiB, now N MiB" from the kernel's figures for this process (resident
// set size), or "" where it keeps none.
std::string memoryText() {
    std::ifstream in("/proc/self/status");
    long peak = -1, now = -1;
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("VmHWM:", 0) == 0) peak = std::atol(line.c_str() + 6);
        if (line.rfind("VmRSS:", 0) == 0) now = std::atol(line.c_str() + 6);
    }
    if (peak < 0 || now < 0) return {};
    char buf[96];
    std::snprintf(buf, sizeof buf, "; memory peak %.1f MiB, now %.1f MiB", peak / 1024.0, now / 1024.0);
    return buf;
}
} // namespace

Runtime::Runtime(Engine& engine, Platform* platform, const Options& options, std::vector<ReplayCommand> script)
    : engine_(engine), platform_(platform), options_(options), script_(std::move(script)),
      shots_(options.screenshotsAt) {
    std::stable_sort(shots_.begin(), shots_.end(), [](auto& a, auto& b) { return a.first < b.first; });
    if (options.monkeySeconds) {
        monkey_ = std::make_unique<Monkey>(options.seed);
        if (!options.monkeyLog.empty()) {
            monkeyLog_.open(options.monkeyLog);
            if (!monkeyLog_) {
                std::fprintf(stderr, "could not write %s\n", options.monkeyLog.c_str());
                exitCode_ = 1;
            }
            monkeyLog_ << "# Monkey play, seed " << options.seed << ", " << *options.monkeySeconds << " s at "
                       << options.width << "x" << options.height << (options.scene ? ", from " + *options.scene : "")
                       << ". Replays as it was played, from the same saved progress, with\n"
                       << "# --headless --seed " << options.seed << " --size " << options.width << "x" << options.height
                       << " --seconds " << *options.monkeySeconds << (options.scene ? " --scene " + *options.scene : "")
                       << " --script THIS_FILE\n"
                       << std::flush;
        }
    }
}

Runtime::~Runtime() = default;

void Runtime::queueTap(float x, float y) {
    engine_.queuePointerEvent({PointerEvent::Type::down, x, y});
    upPending_ = true;
    upX_ = x;
    upY_ = y;
}

bool Runtime::tapObject(const std::string& name) {
    GameObject* obj = engine_.find(name);
    Camera* cam = engine_.mainCamera();
    if (!obj || !cam) {
        debugLog("tap-object: no active object named " + name);
        return false;
    }
    // UI elements are centred on their object and canvases sit over the camera, so the
    // object's world position is the centre of its rectangle for both kinds.
    Vec3 s = cam->worldToScreen(obj->position());
    queueTap(s.x, s.y);
    return true;
}

void Runtime::pressBack() {
    // The scene's back or pause button carries the tag "BackButton"; where an overlay has
    // put it away or covers it, the overlay's own closer carries "CloseButton". The one
    // that a tap would reach is pressed, where it is.
    for (const char* tag : {"BackButton", "CloseButton"})
        if (GameObject* b = reachableWithTag(engine_, tag))
            if (const auto p = reachablePoint(engine_, *b)) {
                queueTap(p->x, p->y);
                return;
            }
}

void Runtime::fire(const ReplayCommand& c) {
    const float h = static_cast<float>(engine_.screenHeight());
    float x = c.x, y = h - c.y; // window pixels (top-left origin) to engine pixels
    switch (c.kind) {
    case ReplayCommand::Kind::tap: queueTap(x, y); break;
    case ReplayCommand::Kind::down: engine_.queuePointerEvent({PointerEvent::Type::down, x, y}); break;
    case ReplayCommand::Kind::move: engine_.queuePointerEvent({PointerEvent::Type::move, x, y}); break;
    case ReplayCommand::Kind::up: engine_.queuePointerEvent({PointerEvent::Type::up, x, y}); break;
    case ReplayCommand::Kind::tapObject: tapObject(c.objectName); break;
    case ReplayCommand::Kind::cancel: engine_.queuePointerEvent({PointerEvent::Type::cancel}); break;
    case ReplayCommand::Kind::suspend:
        engine_.queuePointerEvent({PointerEvent::Type::cancel});
        engine_.suspend();
        break;
    case ReplayCommand::Kind::resume: engine_.resume(); break;
    case ReplayCommand::Kind::back: pressBack(); break;
    }
}

void Runtime::fireScript(double elapsed) {
    while (nextCommand_ < script_.size() && script_[nextCommand_].time <= elapsed + kEps) fire(script_[nextCommand_++]);
}

void Runtime::playMonkey() {
    for (const ReplayCommand& c : monkey_->commandsAt(engine_, elapsed_)) {
        // Written before it happens: a run that crashes on it still leaves the line behind.
        if (monkeyLog_.is_open()) monkeyLog_ << replayLine(c) << '\n' << std::flush;
        fire(c);
    }
}

bool Runtime::wantsDrawing(double elapsedAfter, bool lastFrame) const {
    if (!platform_ || !platform_->renderer()) return false;
    if (platform_->drawsEveryFrame()) return true;
    if (lastFrame && !options_.screenshot.empty()) return true;
    return nextShot_ < shots_.size() && shots_[nextShot_].first <= elapsedAfter + kEps;
}

void Runtime::takeScreenshots(double elapsedAfter, bool lastFrame) {
    if (!platform_) return;
    while (nextShot_ < shots_.size() && shots_[nextShot_].first <= elapsedAfter + kEps) {
        if (!platform_->saveScreenshot(shots_[nextShot_].second)) {
            std::fprintf(stderr, "could not write %s\n", shots_[nextShot_].second.c_str());
            exitCode_ = 1;
        }
        ++nextShot_;
    }
    if (lastFrame && !options_.screenshot.empty() && !platform_->saveScreenshot(options_.screenshot)) {
        std::fprintf(stderr, "could not write %s\n", options_.screenshot.c_str());
        exitCode_ = 1;
    }
}

int Runtime::run() {
    while (step()) {
    }
    return finish();
}

bool Runtime::step() {
    if (broken_) return false;
    if (options_.frames && frames_ >= *options_.frames) return false;
    if (options_.seconds && elapsed_ + kEps >= *options_.seconds) return false;
    if (engine_.quitRequested()) return false;
    if (platform_) {
        if (!platform_->pumpEvents(engine_)) return false;
        if (platform_->takeBackKey()) pressBack();
    }
    if (upPending_) {
        engine_.queuePointerEvent({PointerEvent::Type::up, upX_, upY_});
        upPending_ = false;
    }
    fireScript(elapsed_);
    if (monkey_) playMonkey();

    double step = platform_ ? platform_->nextFrameSeconds() : kFixedStep;
    if (!(step > 0)) step = kFixedStep;
    const double after = elapsed_ + step;
    const bool lastFrame = (options_.frames && frames_ + 1 >= *options_.frames) ||
                           (options_.seconds && after + kEps >= *options_.seconds);
    // A suspended app runs no frames: no game time passes and nothing is drawn, but
    // the run's own clock goes on so that a script can bring it back.
    const bool draw = !engine_.suspended() && wantsDrawing(after, lastFrame);
    if (!engine_.suspended()) {
        engine_.frame(static_cast<float>(step), [&] {
            if (draw) drawScene(engine_, *platform_->renderer());
        });
        drewLast_ = draw;
        if (checker_) {
            checker_->checkFrame(step);
            if (!checker_->ok()) {
                std::fprintf(stderr, "littlediver: invariant broken at %.3f s (frame %ld, scene %s): %s\n", after,
                             frames_ + 1, engine_.activeSceneName().c_str(), checker_->reason().c_str());
                broken_ = true;
                exitCode_ = 3;
            }
        }
    }
    elapsed_ = after;
    ++frames_;
    takeScreenshots(elapsed_, lastFrame);
    if (platform_ && platform_->drawsEveryFrame()) {
        platform_->present();
        // Without vsync the platform waits itself; never spin here.
        if (engine_.targetFrameRate() <= 0) std::this_thread::yield();
    }
    return true;
}

int Runtime::finish() {
    if (monkey_) {
        std::string seen;
        char buf[96];
        for (const auto& [scene, seconds] : monkey_->sceneSeconds()) {
            std::snprintf(buf, sizeof buf, "%s%s %.0f s", seen.empty() ? "" : ", ", scene.c_str(), seconds);
            seen += buf;
        }
        for (const std::string& s : monkey_->sights()) seen += ", " + s;
        std::fprintf(stderr, "monkey: seed %u, %ld moves, %ld frames; %s%s\n", options_.seed, monkey_->moves(), frames_,
                     seen.c_str(), memoryText().c_str());
    }
    // A run that ended early (quit, a closed window) still owes its last screenshot; a
    // window's last frame has been presented already, so it is drawn again.
    if (!options_.screenshot.empty() && platform_ && platform_->renderer() &&
        (!drewLast_ || platform_->drawsEveryFrame())) {
        drawScene(engine_, *platform_->renderer());
        if (!platform_->saveScreenshot(options_.screenshot)) exitCode_ = 1;
    }
    return exitCode_;
}

} // namespace ld
