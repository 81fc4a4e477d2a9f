#include "platform/web/WebPlatform.h"

#include "core/Engine.h"
#include "core/Log.h"
#include "platform/sdl/MixerAudio.h"
#include "platform/sdl/Screenshot.h"
#include "platform/sdl/SdlPointerInput.h"
#include "platform/sdl/UrlOpener.h"
#include "platform/web/FetchHttpClient.h"

#include <SDL.h>
#include <emscripten.h>

#include <algorithm>

namespace ld {

namespace {

extern "C" void ld_web_library_deps(); // library.js

// The one platform of the page, for the browser's lifecycle events.
WebPlatform* thePlatform = nullptr;

// A frame that took longer than this (the tab in the background, a debugger) hands the
// engine one ordinary frame instead.
constexpr double kLongestFrameMs = 1000;

} // namespace

std::unique_ptr<Platform> createWindowPlatform(const PlatformOptions& options, std::string& error) {
    return WebPlatform::create(options, error);
}

// A page always has its canvas; runs without one are the desktop program's.
std::unique_ptr<Platform> createHeadlessPlatform(const PlatformOptions&) { return nullptr; }

std::unique_ptr<WebPlatform> WebPlatform::create(const PlatformOptions& options, std::string& error) {
    ld_web_library_deps();
    // Keys go to the canvas's page, not to every input field of it.
    SDL_SetHint(SDL_HINT_EMSCRIPTEN_KEYBOARD_ELEMENT, "#canvas");
    std::unique_ptr<WebPlatform> p(new WebPlatform());
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = std::string("cannot draw on the page: ") + SDL_GetError();
        return nullptr;
    }
    p->sdlVideo_ = true;
    // The size is the page's: the canvas is laid over the viewport and SDL follows it.
    p->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                                  std::max(1, options.width), std::max(1, options.height),
                                  SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!p->window_) {
        error = std::string("cannot draw on the page: ") + SDL_GetError();
        return nullptr;
    }
    SDL_Renderer* r = SDL_CreateRenderer(p->window_, -1, SDL_RENDERER_ACCELERATED);
    if (!r) r = SDL_CreateRenderer(p->window_, -1, SDL_RENDERER_SOFTWARE);
    if (!r) {
        error = std::string("cannot draw on the page: ") + SDL_GetError();
        return nullptr;
    }
    p->device_ = std::make_unique<SdlRenderDevice>(r);
    thePlatform = p.get();
    // pagehide comes where visibilitychange may not (a tab closed, a page left for
    // another); pageshow brings back a page kept in the browser's cache.
    // JavaScript, laid out by hand:
    // clang-format off
    MAIN_THREAD_EM_ASM({
        if (Module.ldLifecycle) return;
        Module.ldLifecycle = function() { Module._ld_page_hidden(document.visibilityState === 'hidden' ? 1 : 0); };
        document.addEventListener('visibilitychange', Module.ldLifecycle);
        window.addEventListener('pagehide', function() { Module._ld_page_hidden(1); });
        window.addEventListener('pageshow', Module.ldLifecycle);
    });
    if (MAIN_THREAD_EM_ASM_INT({ return document.visibilityState === 'hidden' ? 1 : 0; })) p->hidden_ = true;
    // clang-format on
    return p;
}

WebPlatform::~WebPlatform() {
    if (thePlatform == this) thePlatform = nullptr;
    device_.reset(); // the renderer goes before its window
    if (window_) SDL_DestroyWindow(window_);
    if (sdlVideo_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

std::unique_ptr<AudioBackend> WebPlatform::createAudio() { return MixerAudio::open(); }

std::unique_ptr<HttpClient> WebPlatform::createHttp() { return std::make_unique<FetchHttpClient>(); }

void WebPlatform::handle(const SDL_Event& e, Engine& engine) {
    switch (e.type) {
    case SDL_WINDOWEVENT:
        // Hidden and shown come through pageHidden, straight from the browser's event.
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) engine.queuePointerEvent(pointer_.cancel());
        break;
    case SDL_KEYDOWN:
        if (!e.key.repeat && (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK)) back_ = true;
        break;
    default:
        if (auto pe = pointerEventFrom(e, pointer_, window_, device_->sdlRenderer())) engine.queuePointerEvent(*pe);
        break;
    }
}

bool WebPlatform::pumpEvents(Engine& engine) {
    frameStart_ = emscripten_get_now();
    engine_ = &engine;
    if (hidden_ && !engine.suspended()) engine.suspend();
    SDL_Event e;
    while (SDL_PollEvent(&e)) handle(e, engine);
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(device_->sdlRenderer(), &w, &h) == 0 && w > 0 && h > 0) engine.setScreenSize(w, h);
    return true;
}

void WebPlatform::present() {
    SDL_RenderPresent(device_->sdlRenderer());
    const double busy = emscripten_get_now() - frameStart_;
    MAIN_THREAD_EM_ASM(
        {
            if (Module.ldFrame) Module.ldFrame($0);
        },
        busy);
}

double WebPlatform::nextFrameSeconds() {
    const double now = emscripten_get_now();
    const double last = lastFrame_;
    lastFrame_ = now;
    if (last == 0 || now <= last || now - last > kLongestFrameMs) return 1.0 / 60.0;
    return (now - last) / 1000.0;
}

bool WebPlatform::saveScreenshot(const std::string& path) { return saveRendererPng(device_->sdlRenderer(), path); }

bool WebPlatform::takeBackKey() {
    const bool b = back_;
    back_ = false;
    return b;
}

bool WebPlatform::openUrl(const std::string& url) {
    if (!acceptUrl(url)) return false;
    // noopener: the store's page gets no handle on the game's tab.
    return MAIN_THREAD_EM_ASM_INT(
               {
                   try {
                       window.open(UTF8ToString($0), '_blank', 'noopener,noreferrer');
                       return 1;
                   } catch (e) {
                       return 0;
                   }
               },
               url.c_str()) != 0;
}

void WebPlatform::persist() {
    MAIN_THREAD_EM_ASM({
        if (Module.ldPersist) Module.ldPersist();
    });
}

std::string WebPlatform::systemLocale() const {
    // navigator.language names the browser's first language ("tr-TR"), a short ASCII
    // tag, read one character at a time.
    std::string out;
    for (int i = 0; i < 64; ++i) {
        const int c = MAIN_THREAD_EM_ASM_INT(
            {
                var lang = (typeof navigator != 'undefined' && navigator.language) ? navigator.language : '';
                return $0 < lang.length ? lang.charCodeAt($0) : 0;
            },
            i);
        if (c <= 0 || c > 127) break;
        out += static_cast<char>(c);
    }
    return out;
}

void WebPlatform::pageHidden(bool hidden) {
    if (hidden == hidden_) return;
    hidden_ = hidden;
    if (hidden) {
        if (engine_) {
            engine_->queuePointerEvent(pointer_.cancel());
            engine_->suspend();
        }
        persist();
    } else {
        lastFrame_ = 0;
        if (engine_) engine_->resume();
    }
}

} // namespace ld

extern "C" EMSCRIPTEN_KEEPALIVE void ld_page_hidden(int hidden) {
    if (ld::thePlatform) ld::thePlatform->pageHidden(hidden != 0);
}
