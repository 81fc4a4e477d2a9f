/*
 * Runs the engine without a window: drawing goes to a memory surface and HTTP goes to a table
 * client. The constructor makes the surface first and the device on top of it; if either step
 * fails it logs the reason and device_ stays null, which saveScreenshot answers with false. Each
 * pumpEvents call settles downloads from the server, if one is set, before the frame continues.
 */
#include "platform/headless/HeadlessPlatform.h"

#include "core/Engine.h"
#include "core/Log.h"
#include "platform/headless/TableHttpClient.h"
#include "platform/sdl/Screenshot.h"
#include "platform/sdl/UrlOpener.h"

#include <SDL.h>

#include <algorithm>

namespace ld {

std::unique_ptr<Platform> createHeadlessPlatform(const PlatformOptions& options) {
    return std::make_unique<HeadlessPlatform>(options);
}

// A width or height of 0 or less becomes 1, so SDL is not asked for an empty surface.
HeadlessPlatform::HeadlessPlatform(const PlatformOptions& options)
    : width_(std::max(1, options.width)), height_(std::max(1, options.height)), httpServer_(options.httpServer) {
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, width_, height_, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface_) {
        debugLog(std::string("headless: cannot make the offscreen frame: ") + SDL_GetError());
        return;
    }
    if (SDL_Renderer* r = SDL_CreateSoftwareRenderer(surface_)) {
        device_ = std::make_unique<SdlRenderDevice>(r);
        device_->drawsInto(surface_);
    } else {
        debugLog(std::string("headless: cannot draw offscreen: ") + SDL_GetError());
    }
}

HeadlessPlatform::~HeadlessPlatform() {
    // The renderer draws into surface_, so the device must go first; left to member destruction it
    // would outlive the surface freed here.
    device_.reset();
    if (surface_) SDL_FreeSurface(surface_);
}

std::unique_ptr<AudioBackend> HeadlessPlatform::createAudio() { return std::make_unique<SilentAudio>(); }

std::unique_ptr<HttpClient> HeadlessPlatform::createHttp() {
    auto table = std::make_unique<TableHttpClient>();
    // A refused address leaves the client with its table alone; finishServerDownloads then returns
    // at once, having no real client.
    if (!table->setServer(httpServer_)) debugLog("headless: not an HTTP server address: " + httpServer_);
    return table;
}

bool HeadlessPlatform::pumpEvents(Engine& engine) {
    engine.setScreenSize(width_, height_);
    // Against a real server the frames wait for the answers, which would otherwise come
    // after however many frames the machine ran meanwhile.
    if (!httpServer_.empty())
        if (auto* table = dynamic_cast<TableHttpClient*>(&engine.http())) table->finishServerDownloads();
    return !StopSignal::raised();
}

bool HeadlessPlatform::saveScreenshot(const std::string& path) {
    if (!device_) return false;
    device_->endFrame(); // anything still queued reaches the surface
    return saveFramePng(*surface_, path);
}

bool HeadlessPlatform::openUrl(const std::string& url) {
    if (!acceptUrl(url)) return false;
    opened_.push_back(url);
    return true;
}

} // namespace ld
