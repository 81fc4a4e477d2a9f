#include "app/Runtime.h"

#include "core/Camera.h"
#include "core/Engine.h"
#include "core/Log.h"
#include "core/SceneDrawer.h"
#include "core/UICanvas.h"
#include "platform/Platform.h"

#include <algorithm>
#include <cstdio>
#include <thread>

namespace ld {

namespace {
constexpr double kFixedStep = 1.0 / 60.0;
constexpr double kEps = 1e-9;
} // namespace

Runtime::Runtime(Engine& engine, Platform* platform, const Options& options, std::vector<ReplayCommand> script)
    : engine_(engine), platform_(platform), options_(options), script_(std::move(script)),
      shots_(options.screenshotsAt) {
    std::stable_sort(shots_.begin(), shots_.end(), [](auto& a, auto& b) { return a.first < b.first; });
}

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
    // The scene's back or pause button carries the tag "BackButton". An overlay with its
    // own way back (the story over the level chooser) lies on a higher canvas: the one
    // drawn on top is the one the child sees, so it is the one pressed.
    auto canvasOrder = [](GameObject* o) {
        for (; o; o = o->parent())
            if (auto* c = o->getComponent<Canvas>()) return c->sortingOrder;
        return 0;
    };
    GameObject* best = nullptr;
    for (GameObject* b : engine_.findAllWithTag("BackButton"))
        if (!best || canvasOrder(b) > canvasOrder(best)) best = b;
    if (best) tapObject(best->name);
}

void Runtime::fireScript(double elapsed) {
    const float h = static_cast<float>(engine_.screenHeight());
    while (nextCommand_ < script_.size() && script_[nextCommand_].time <= elapsed + kEps) {
        const ReplayCommand& c = script_[nextCommand_++];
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
