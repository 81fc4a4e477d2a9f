#include "platform/sdl/WindowPlatform.h"

#include "core/Engine.h"
#include "core/Log.h"
#include "platform/net/CurlHttpClient.h"
#include "platform/sdl/MixerAudio.h"
#include "platform/sdl/Screenshot.h"
#include "platform/sdl/SdlPointerInput.h"

#include <SDL.h>
#include <SDL_image.h>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace ld {

namespace {

std::string oneLine(std::string s) {
    std::replace_if(s.begin(), s.end(), [](char c) { return c == '\n' || c == '\r'; }, ' ');
    return s;
}

// More frames than this per second mean that vsync, though granted, does not wait.
constexpr double kImplausibleFps = 400;
constexpr int kVsyncProbeFrames = 30;

// Whether the machine has graphics hardware to draw with: on Linux a DRM device (a GPU
// or a display controller); elsewhere assumed.
bool hasGraphicsDevice() {
#ifdef __linux__
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", ec)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("card", 0) == 0 || name.rfind("renderD", 0) == 0) return true;
    }
    return false;
#else
    return true;
#endif
}

} // namespace

std::unique_ptr<Platform> createWindowPlatform(const PlatformOptions& options, std::string& error) {
    return WindowPlatform::create(options, error);
}

std::unique_ptr<WindowPlatform> WindowPlatform::create(const PlatformOptions& options, std::string& error) {
#ifdef __GLIBC__
    // Pictures are large and come and go with the scenes: each gets pages of its own,
    // handed back to the system when it goes, instead of leaving holes in the heap that
    // glibc's sliding threshold would otherwise put them in.
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
#endif
    // Our own handlers turn SIGINT and SIGTERM into the end of the loop.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // A child's first tap on an unfocused window counts.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");

    std::unique_ptr<WindowPlatform> p(new WindowPlatform());
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = oneLine(std::string("cannot open a window: ") + SDL_GetError());
        return nullptr;
    }
    p->sdlVideo_ = true;
    // Without a display SDL falls back to its invisible drivers; a window nobody sees is
    // no window, unless they were asked for by name.
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* wanted = SDL_getenv("SDL_VIDEODRIVER");
    if (driver && (SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0) &&
        !(wanted && SDL_strcasestr(wanted, driver))) {
        error = "no display found to open a window on";
        return nullptr;
    }
    p->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                  std::max(1, options.width), std::max(1, options.height),
                                  SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!p->window_) {
        error = oneLine(std::string("cannot open a window: ") + SDL_GetError());
        return nullptr;
    }
    if (!options.iconFile.empty()) {
        if (SDL_Surface* icon = IMG_Load(options.iconFile.c_str())) {
            SDL_SetWindowIcon(p->window_, icon);
            SDL_FreeSurface(icon);
        } else {
            debugLog("window: cannot load the icon " + options.iconFile);
        }
    }
    SDL_Renderer* r = nullptr;
    if (!hasGraphicsDevice() && !std::getenv("SDL_RENDER_DRIVER")) {
        // No graphics hardware: GL would be drawn on the CPU all the same, by a rasteriser
        // that costs some 80 MB of memory by itself. SDL's own software renderer, writing
        // straight into the window's image, draws the same picture for a fraction of it.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        r = SDL_CreateRenderer(p->window_, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!r) r = SDL_CreateRenderer(p->window_, -1, SDL_RENDERER_PRESENTVSYNC);
    if (!r) r = SDL_CreateRenderer(p->window_, -1, 0);
    if (!r) r = SDL_CreateRenderer(p->window_, -1, SDL_RENDERER_SOFTWARE);
    if (!r) {
        error = oneLine(std::string("cannot draw in the window: ") + SDL_GetError());
        return nullptr;
    }
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(r, &info) == 0) p->vsync_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    p->device_ = std::make_unique<SdlRenderDevice>(r, /*keepArtAtDrawnSize=*/true);
    return p;
}

WindowPlatform::~WindowPlatform() {
    device_.reset(); // the renderer goes before its window
    if (window_) SDL_DestroyWindow(window_);
    if (sdlVideo_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

std::unique_ptr<AudioBackend> WindowPlatform::createAudio() { return MixerAudio::open(); }

std::unique_ptr<HttpClient> WindowPlatform::createHttp() { return std::make_unique<CurlHttpClient>(); }

bool WindowPlatform::isFullscreen() const { return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0; }

void WindowPlatform::toggleFullscreen() {
    SDL_SetWindowFullscreen(window_, isFullscreen() ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

void WindowPlatform::handle(const SDL_Event& e, Engine& engine) {
    switch (e.type) {
    case SDL_QUIT: quit_ = true; break;
    case SDL_WINDOWEVENT:
        switch (e.window.event) {
        case SDL_WINDOWEVENT_CLOSE: quit_ = true; break;
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:
            engine.queuePointerEvent(pointer_.cancel());
            engine.suspend();
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN: engine.resume(); break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            // A press held while another window takes over would otherwise never end.
            engine.queuePointerEvent(pointer_.cancel());
#if defined(__ANDROID__) || defined(__IPHONEOS__)
            engine.suspend();
#endif
            break;
#if defined(__ANDROID__) || defined(__IPHONEOS__)
        case SDL_WINDOWEVENT_FOCUS_GAINED: engine.resume(); break;
#endif
        default: break;
        }
        break;
    // The system is about to stop or kill the app: save first, it may not come back.
    case SDL_APP_WILLENTERBACKGROUND:
        engine.queuePointerEvent(pointer_.cancel());
        engine.suspend();
        break;
    case SDL_APP_DIDENTERFOREGROUND: engine.resume(); break;
    case SDL_APP_TERMINATING:
        engine.suspend();
        quit_ = true;
        break;
    case SDL_KEYDOWN: {
        if (e.key.repeat) break;
        const SDL_Keycode k = e.key.keysym.sym;
        const bool alt = (e.key.keysym.mod & KMOD_ALT) != 0;
        if (k == SDLK_F11 || (alt && (k == SDLK_RETURN || k == SDLK_KP_ENTER))) toggleFullscreen();
        else if (k == SDLK_ESCAPE || k == SDLK_AC_BACK) back_ = true;
        break;
    }
    default:
        if (auto pe = pointerEventFrom(e, pointer_, window_, device_->sdlRenderer())) engine.queuePointerEvent(*pe);
        break;
    }
}

bool WindowPlatform::pumpEvents(Engine& engine) {
    opener_.reap();
    targetFps_ = engine.targetFrameRate();
    SDL_Event e;
    while (SDL_PollEvent(&e)) handle(e, engine);
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(device_->sdlRenderer(), &w, &h) == 0 && w > 0 && h > 0) engine.setScreenSize(w, h);
    return !quit_ && !StopSignal::raised();
}

void WindowPlatform::present() {
    SDL_RenderPresent(device_->sdlRenderer());
    const Uint64 freq = SDL_GetPerformanceFrequency();
    Uint64 now = SDL_GetPerformanceCounter();
    presentedAt_ = static_cast<double>(now) / static_cast<double>(freq);
    if (!shown_) {
        // The clock runs from the first frame on screen, not from when that frame began:
        // its work (its pictures made, the window shown) takes longer than a frame, and
        // counted as time it would bring what the splash plans too soon. That frame counts
        // as begun a frame and a half before it came on screen: a scene asked for in a
        // frame shows in the next one, and the frame that asks is the first at or after
        // its time, half a frame late on average. So the menu comes on screen within half
        // a frame of the splash's plan, and its own first frame's work.
        shown_ = true;
        lastFrameClock_ = now - std::min<Uint64>(now, freq / 40);
    }

    // Some drivers grant vsync and then do not wait: notice from the frame rate, over each
    // run of frames in turn, since the first frames, slow with the first pictures made,
    // would hide it.
    if (vsync_ && lastPresent_ != 0) {
        if (++probeFrames_ == 1) probeStart_ = lastPresent_;
        if (probeFrames_ == kVsyncProbeFrames) {
            const double seconds = static_cast<double>(now - probeStart_) / static_cast<double>(freq);
            if (seconds > 0 && kVsyncProbeFrames / seconds > kImplausibleFps) vsync_ = false;
            probeFrames_ = 0;
        }
    }
    const bool hidden = (SDL_GetWindowFlags(window_) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)) != 0;
    if (!vsync_ || hidden) {
        const Uint64 interval = freq / static_cast<Uint64>(targetFps_ > 0 ? targetFps_ : 60);
        // Far behind (a long frame, a pause in the debugger): start counting afresh.
        if (nextFrame_ == 0 || now > nextFrame_ + interval) nextFrame_ = now;
        nextFrame_ += interval;
        if (now < nextFrame_) {
            SDL_Delay(static_cast<Uint32>((nextFrame_ - now) * 1000 / freq));
            now = SDL_GetPerformanceCounter();
        }
    } else {
        nextFrame_ = 0;
    }
    lastPresent_ = now;
}

double WindowPlatform::nextFrameSeconds() {
    const Uint64 now = SDL_GetPerformanceCounter();
    const Uint64 last = lastFrameClock_;
    lastFrameClock_ = now;
    if (last == 0 || now <= last) return 1.0 / 60.0;
    return static_cast<double>(now - last) / static_cast<double>(SDL_GetPerformanceFrequency());
}

bool WindowPlatform::saveScreenshot(const std::string& path) {
    return saveRendererPng(device_->sdlRenderer(), path);
}

bool WindowPlatform::takeBackKey() {
    const bool b = back_;
    back_ = false;
    return b;
}

std::string WindowPlatform::systemLocale() const {
    return desktopLocale([](const char* name) -> const char* { return std::getenv(name); });
}

} // namespace ld
