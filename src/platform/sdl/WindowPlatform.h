// The desktop window: an SDL window and renderer, the mouse and the first finger as the
// pointer, the sound device through SDL_mixer, xdg-open for web addresses and libcurl
// for HTTP.
//
// Keys: F11 and Alt+Enter switch between the window and desktop fullscreen; Escape is
// the back key. Closing the window, SIGTERM or SIGINT end the program (pumpEvents
// returns false).
// Screen size: the engine sees the renderer's drawable size in pixels, which on a
// high-DPI screen is larger than the window's size in points.
// Frame pacing: present() waits for vsync; without vsync it sleeps until the engine's
// target frame rate is due, so the loop never spins.
#pragma once

#include "platform/Platform.h"
#include "platform/sdl/PointerTranslator.h"
#include "platform/sdl/SdlRenderDevice.h"
#include "platform/sdl/StopSignal.h"
#include "platform/sdl/UrlOpener.h"

#include <cstdint>
#include <memory>
#include <string>

struct SDL_Window;
union SDL_Event;

namespace ld {

class WindowPlatform : public Platform {
public:
    // Null with a one-line reason in `error` when no window can be opened.
    static std::unique_ptr<WindowPlatform> create(const PlatformOptions& options, std::string& error);
    ~WindowPlatform() override;

    std::unique_ptr<AudioBackend> createAudio() override;
    std::unique_ptr<HttpClient> createHttp() override;
    RenderDevice* renderer() override { return device_.get(); }
    bool pumpEvents(Engine& engine) override;
    void present() override;
    // Reads back the frame drawn since the last present(); call it before present().
    bool saveScreenshot(const std::string& path) override;
    bool takeBackKey() override;
    std::string systemLocale() const override;
    bool openUrl(const std::string& url) override { return opener_.open(url); }
    double nextFrameSeconds() override;
    double presentedAt() const override { return presentedAt_; }
    bool drawsEveryFrame() const override { return true; }

    bool hasVsync() const { return vsync_; }
    bool isFullscreen() const;
    void toggleFullscreen();

private:
    WindowPlatform() = default;
    void handle(const SDL_Event& e, Engine& engine);

    bool sdlVideo_ = false;
    SDL_Window* window_ = nullptr;
    std::unique_ptr<SdlRenderDevice> device_;
    StopSignal stop_;
    PointerTranslator pointer_;
    UrlOpener opener_;
    bool vsync_ = false;
    bool quit_ = false;
    bool back_ = false;
    int targetFps_ = 60;
    std::uint64_t lastPresent_ = 0;
    std::uint64_t nextFrame_ = 0;
    std::uint64_t probeStart_ = 0;
    std::uint64_t lastFrameClock_ = 0;
    bool shown_ = false; // the first frame has been presented
    double presentedAt_ = -1;
    int probeFrames_ = 0;
};

} // namespace ld
