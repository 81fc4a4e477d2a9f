// The game in a browser tab: SDL's window is the page's canvas, drawn with WebGL.
//
// Screen size: the page lays the canvas over the whole viewport; SDL sizes its drawing
// buffer to that times the device pixel ratio, and the engine sees the buffer's pixels.
// Input: the mouse and the first finger as the pointer, through SDL as on the desktop;
// Escape is the back key.
// Frames: the browser calls the loop once per animation frame, so present() never waits.
// The clock measures real time between frames, starting afresh (1/60 s) after the page
// was hidden, when no frames ran at all.
// Lifecycle: a page that is hidden or left (visibilitychange, pagehide) may be thrown
// away without another frame, so the game is suspended from the browser's event itself,
// not at the next frame, and the data folder is copied out right then; showing the page
// again resumes it.
// Storage: the data folder lives in memory, mounted by the page from IndexedDB before the
// game starts; persist() copies it back after every write (see the page's script).
// Links: http and https addresses open in a new tab, with no way back to this page.
// Sound: SDL_mixer on Web Audio; browsers hold the sound back until the first touch, and
// the page lets it go then.
#pragma once

#include "platform/Platform.h"
#include "platform/sdl/PointerTranslator.h"
#include "platform/sdl/SdlRenderDevice.h"

#include <memory>
#include <string>

struct SDL_Window;
union SDL_Event;

namespace ld {

class WebPlatform : public Platform {
public:
    // Null with a one-line reason in `error` when the canvas cannot be drawn on.
    static std::unique_ptr<WebPlatform> create(const PlatformOptions& options, std::string& error);
    ~WebPlatform() override;

    std::unique_ptr<AudioBackend> createAudio() override;
    std::unique_ptr<HttpClient> createHttp() override;
    RenderDevice* renderer() override { return device_.get(); }
    bool pumpEvents(Engine& engine) override;
    // Shows the frame and reports the time the frame took, from pumpEvents on, to the
    // page's frame statistics.
    void present() override;
    bool saveScreenshot(const std::string& path) override;
    bool takeBackKey() override;
    bool openUrl(const std::string& url) override;
    double nextFrameSeconds() override;
    bool drawsEveryFrame() const override { return true; }
    void persist() override;
    std::string systemLocale() const override;

    // The page was hidden (or is being left) or shown again.
    void pageHidden(bool hidden);

private:
    WebPlatform() = default;
    void handle(const SDL_Event& e, Engine& engine);

    bool sdlVideo_ = false;
    SDL_Window* window_ = nullptr;
    std::unique_ptr<SdlRenderDevice> device_;
    PointerTranslator pointer_;
    Engine* engine_ = nullptr; // the engine of the last pumpEvents; it outlives the loop
    bool back_ = false;
    bool hidden_ = false;
    double frameStart_ = 0; // milliseconds, the browser's clock
    double lastFrame_ = 0;
};

} // namespace ld
