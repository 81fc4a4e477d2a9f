// The headless platform: no window and no sound device. Frames are drawn by the same
// render device as the window's, with SDL's software renderer onto an offscreen 32-bit
// surface of the options' size, so a screenshot shows what a window would.
// Web addresses are checked as the window would check them but never opened; the
// accepted ones are kept for inspection.
#pragma once

#include "platform/Platform.h"
#include "platform/sdl/SdlRenderDevice.h"
#include "platform/sdl/StopSignal.h"

#include <memory>
#include <string>
#include <vector>

struct SDL_Surface;

namespace ld {

class HeadlessPlatform : public Platform {
public:
    explicit HeadlessPlatform(const PlatformOptions& options);
    ~HeadlessPlatform() override;

    std::unique_ptr<AudioBackend> createAudio() override;
    // A TableHttpClient, sent to options.httpServer when that is set.
    std::unique_ptr<HttpClient> createHttp() override;
    // Null only when the offscreen surface could not be made.
    RenderDevice* renderer() override { return device_.get(); }
    // Sets the engine's screen size to the surface's; false once SIGTERM or SIGINT came.
    bool pumpEvents(Engine& engine) override;
    void present() override {}
    bool saveScreenshot(const std::string& path) override;
    bool takeBackKey() override { return false; }
    bool openUrl(const std::string& url) override;
    double nextFrameSeconds() override { return 1.0 / 60.0; }
    bool drawsEveryFrame() const override { return false; }

    int width() const { return width_; }
    int height() const { return height_; }
    // The drawn frame (ARGB8888); null without a device.
    const SDL_Surface* frame() const { return surface_; }
    SdlRenderDevice* device() { return device_.get(); }
    const std::vector<std::string>& openedUrls() const { return opened_; }

private:
    StopSignal stop_;
    int width_, height_;
    std::string httpServer_;
    SDL_Surface* surface_ = nullptr; // outlives the device's renderer
    std::unique_ptr<SdlRenderDevice> device_;
    std::vector<std::string> opened_;
};

} // namespace ld
