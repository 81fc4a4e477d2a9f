// The platform seam: one interface, two backends chosen at start-up by one factory.
//  - the window backend (SDL2): a real window, mouse and touch, the sound device;
//  - the headless backend: no window and no sound device, drawing into an offscreen
//    surface with the same renderer, so screenshots show exactly what a window would.
// A sound device that fails falls back to silence; game code never asks which it has.
#pragma once

#include "core/Audio.h"
#include "core/Http.h"
#include "core/RenderDevice.h"

#include <functional>
#include <memory>
#include <string>

namespace ld {

class Engine;

struct PlatformOptions {
    int width = 1366;
    int height = 768;
    std::string title = "Little Diver";
    std::string iconFile; // PNG; empty for none
    // Headless only: the origin ("http://127.0.0.1:8080") that HTTP requests go to for
    // real, path and query kept; empty answers them from a table that is empty at first.
    // With a server, each frame waits until the downloads in flight have ended, so a run
    // still repeats frame for frame (a server that never answers holds the run until the
    // download's time limit).
    std::string httpServer;
};

class Platform {
public:
    virtual ~Platform() = default;
    // The sound backend for the engine (silent when there is no device).
    virtual std::unique_ptr<AudioBackend> createAudio() = 0;
    // The HTTP client for the engine: the network in a window, the table headless.
    virtual std::unique_ptr<HttpClient> createHttp() = 0;
    // Where frames are drawn; null when nothing is drawn.
    virtual RenderDevice* renderer() = 0;
    // Moves window and touch events into the engine (pointer events, screen size);
    // returns false once the program should end (window closed, SIGTERM).
    virtual bool pumpEvents(Engine& engine) = 0;
    // Shows the finished frame (a window waits for vsync; headless does nothing).
    virtual void present() = 0;
    // When the last present() put the frame on screen, in seconds of a clock of the
    // platform's own (before any wait for the next frame); negative where nothing is shown.
    virtual double presentedAt() const { return -1; }
    // Writes the last drawn frame as a PNG; false on failure.
    virtual bool saveScreenshot(const std::string& path) = 0;
    // True when Escape was pressed since the last call (the desktop's back key).
    virtual bool takeBackKey() = 0;
    // Opens an http or https address with the desktop's opener; refuses anything else.
    virtual bool openUrl(const std::string& url) = 0;

    // The clock: seconds to hand to the next frame. A window measures the real time
    // since the last call (the first frame gets 1/60 s, the second the time since the
    // first came on screen and a frame and a half more); headless is always 1/60 s, so
    // a run repeats frame for frame.
    virtual double nextFrameSeconds() = 0;
    // Whether every frame is drawn and presented (a window), or only the frames a
    // screenshot needs (headless).
    virtual bool drawsEveryFrame() const = 0;
    // Something was written to the data folder. Where that folder is a copy in memory
    // (a browser's), the backend copies it out to lasting storage; on a disk, nothing.
    virtual void persist() {}
    // The user's language as the system names it ("tr_TR.UTF-8", "tr-TR", "en-GB"): a
    // desktop's locale settings, a browser's navigator.language. Headless gives "", so a
    // run does not change with the machine it runs on (--language chooses there).
    virtual std::string systemLocale() const { return {}; }
};

// The locale that decides a desktop program's messages: the first set of LC_ALL,
// LC_MESSAGES and LANG, as the C library ranks them. `getenv` reads one variable.
std::string desktopLocale(const std::function<const char*(const char*)>& getenv);

// Where the child's progress lives when no folder is named: on a desktop
// $XDG_DATA_HOME/littlediver, else ~/.local/share/littlediver (a phone or a browser keeps
// it in the app's own storage). Both backends share it: it is needed before either starts
// (to dump or restore the progress).
std::string defaultDataFolder();

// A window (in a browser: the page's canvas). Returns null and sets `error` when there
// is no display.
std::unique_ptr<Platform> createWindowPlatform(const PlatformOptions& options, std::string& error);
// No window, no sound device; frames are drawn offscreen. Null in a browser.
std::unique_ptr<Platform> createHeadlessPlatform(const PlatformOptions& options);

} // namespace ld
