/*
 * Turns the command line into one checked Options value, or into nullopt with a reason. A single
 * pass reads each option's value and checks its form, stopping at the first bad one. Rules that
 * join several options are tested after the pass, so the order in which they were typed does not
 * matter there. The settings that --monkey implies and the default data folder are filled in last.
 * File names are stored as typed, with no test that they can be opened.
 */
#include "app/Options.h"

#include "core/Http.h"
#include "platform/Platform.h"
#include "progress/GameLanguage.h"

#include <charconv>
#include <cstdlib>
#include <cstring>

namespace ld {

namespace {
// The whole string has to be the number. from_chars stops at the first character it cannot use, so
// "12x" parses with ptr at the x and the end test refuses it; out already holds 12 by then, so
// callers use it only after true. Leading blanks, a plus sign and values outside T's range are
// refused too.
template <class T> bool parseNumber(const std::string& s, T& out) {
    if (s.empty()) return false;
    const char* b = s.data();
    const char* e = b + s.size();
    auto r = std::from_chars(b, e, out);
    return r.ec == std::errc() && r.ptr == e;
}

// "http://host:port" or "https://host": an http or https address that ends after its host.
bool isHttpOrigin(const std::string& s) {
    // The 3 steps over "://", so the search begins at the host, and a slash, question mark or hash
    // from there on means more than an origin; even a lone trailing slash is refused. isHttpUrl
    // goes first, so only text it accepts is searched.
    return isHttpUrl(s) && s.find_first_of("/?#", s.find("://") + 3) == std::string::npos;
}

bool parseSeconds(const std::string& s, double& out) {
    if (!parseNumber(s, out)) return false;
    // Both comparisons are false for NaN, so "nan", which from_chars can read, is refused without
    // a test of its own, and infinity fails the upper bound. Zero passes; a caller that cannot use
    // it checks for itself, as --monkey does.
    return out >= 0 && out < 1e7;
}
} // namespace

// The defaults in the text are typed by hand and repeat the initial values in Options, so a change
// to one needs the other.
std::string usageText() {
    return "Usage: littlediver [options]\n"
           "  --data-dir DIR          where the saved progress lives\n"
           "  --scene NAME            start in that scene instead of the splash\n"
           "  --seed N                seed of the random generator (default 0)\n"
           "  --size WxH              screen size in pixels (default 1366x768)\n"
           "  --headless              no window and no sound; fixed frame time of 1/60 s\n"
           "  --frames N              stop after N frames\n"
           "  --seconds S             stop after S seconds (real time, also while paused)\n"
           "  --script FILE           replay pointer input from FILE\n"
           "  --dump-tree             print the scene's object tree at exit\n"
           "  --log FILE              also write the debug log to FILE\n"
           "  --log-saves             log what the saved progress holds after each finished save\n"
           "  --screenshot FILE       write the last frame as a PNG\n"
           "  --screenshot-at T FILE  write the frame at T seconds as a PNG (repeatable)\n"
           "  --dump-progress         print the saved progress as JSON and exit\n"
           "  --restore-progress FILE make the JSON document in FILE the saved progress and exit\n"
           "  --language en|tr        speak and show that language (stored as the choice);\n"
           "                          a window otherwise follows the system's language at the\n"
           "                          first start, a headless run speaks English\n"
           "  --http-server ORIGIN    headless: send the game's HTTP requests to ORIGIN\n"
           "                          (http://127.0.0.1:8080), their paths kept\n"
           "  --monkey SECONDS        headless: play at random (seeded by --seed) for that many\n"
           "                          seconds, pressing what is on screen; checks --invariants\n"
           "  --monkey-log FILE       write the monkey's play as a script that replays it\n"
           "  --invariants            check the game's rules after every frame; a broken one\n"
           "                          ends the run with exit code 3 and says which\n"
           "  --help                  show this text\n";
}

// A repeated option overwrites its earlier value, except --screenshot-at, which adds to a list.
// --help only sets a flag and the pass goes on, so a bad option after it still gives nullopt.
std::optional<Options> parseOptions(int argc, const char* const* argv, std::string& error) {
    Options o;
    // Moves the caller's i onto the value, and the loop's own ++i then reaches the next option.
    // The value is taken whatever it looks like: "--scene --headless" stores a scene named
    // "--headless" and leaves headless off.
    auto need = [&](int& i, const char* opt) -> const char* {
        if (i + 1 >= argc) {
            error = std::string(opt) + " needs a value";
            return nullptr;
        }
        return argv[++i];
    };
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        const char* v = nullptr;
        if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--headless") {
            o.headless = true;
        } else if (a == "--dump-tree") {
            o.dumpTree = true;
        } else if (a == "--dump-progress") {
            o.dumpProgress = true;
        } else if (a == "--log-saves") {
            o.logSaves = true;
        } else if (a == "--data-dir") {
            if (!(v = need(i, "--data-dir"))) return std::nullopt;
            // An empty dataDir means not given at the end of the function, so an empty value let
            // through here would quietly become the default folder.
            if (!*v) {
                error = "--data-dir needs a folder";
                return std::nullopt;
            }
            o.dataDir = v;
        } else if (a == "--scene") {
            if (!(v = need(i, "--scene"))) return std::nullopt;
            o.scene = v;
        } else if (a == "--seed") {
            if (!(v = need(i, "--seed"))) return std::nullopt;
            if (!parseNumber(std::string(v), o.seed)) {
                error = "--seed needs a whole number from 0 to 4294967295";
                return std::nullopt;
            }
        } else if (a == "--size") {
            if (!(v = need(i, "--size"))) return std::nullopt;
            std::string s = v;
            auto x = s.find('x');
            int w = 0, h = 0;
            // The npos test has to come first: without it x + 1 would wrap to 0 and "800" would
            // pass as 800 by 800. The split is at the first x, so in "100x200x300" the second
            // part, "200x300", fails as a number.
            if (x == std::string::npos || !parseNumber(s.substr(0, x), w) || !parseNumber(s.substr(x + 1), h) ||
                w < 64 || h < 64 || w > 16384 || h > 16384) {
                error = "--size needs WIDTHxHEIGHT, e.g. 1366x768";
                return std::nullopt;
            }
            o.width = w;
            o.height = h;
        } else if (a == "--frames") {
            if (!(v = need(i, "--frames"))) return std::nullopt;
            long n = 0;
            if (!parseNumber(std::string(v), n) || n < 0) {
                error = "--frames needs a whole number";
                return std::nullopt;
            }
            o.frames = n;
        } else if (a == "--seconds") {
            if (!(v = need(i, "--seconds"))) return std::nullopt;
            double s = 0;
            if (!parseSeconds(v, s)) {
                error = "--seconds needs a number of seconds";
                return std::nullopt;
            }
            o.seconds = s;
        } else if (a == "--script") {
            if (!(v = need(i, "--script"))) return std::nullopt;
            o.script = v;
        } else if (a == "--log") {
            if (!(v = need(i, "--log"))) return std::nullopt;
            o.logFile = v;
        } else if (a == "--screenshot") {
            if (!(v = need(i, "--screenshot"))) return std::nullopt;
            o.screenshot = v;
        } else if (a == "--screenshot-at") {
            if (!(v = need(i, "--screenshot-at"))) return std::nullopt;
            double t = 0;
            if (!parseSeconds(v, t)) {
                error = "--screenshot-at needs a time in seconds and a file";
                return std::nullopt;
            }
            // i already stands on the time, so this second call takes the argument after it:
            // "--screenshot-at 2.5 a.png" stores 2.5 with "a.png". The time had to be parsed first
            // because v is overwritten here.
            if (!(v = need(i, "--screenshot-at"))) return std::nullopt;
            o.screenshotsAt.emplace_back(t, v);
        } else if (a == "--http-server") {
            if (!(v = need(i, "--http-server"))) return std::nullopt;
            if (!isHttpOrigin(v)) {
                error = "--http-server needs an http or https origin, e.g. http://127.0.0.1:8080";
                return std::nullopt;
            }
            o.httpServer = v;
        } else if (a == "--language") {
            if (!(v = need(i, "--language"))) return std::nullopt;
            if (!isGameLanguage(v)) {
                error = "--language needs en or tr";
                return std::nullopt;
            }
            o.language = v;
        } else if (a == "--monkey") {
            if (!(v = need(i, "--monkey"))) return std::nullopt;
            double s = 0;
            if (!parseSeconds(v, s) || s <= 0) {
                error = "--monkey needs a number of seconds";
                return std::nullopt;
            }
            o.monkeySeconds = s;
        } else if (a == "--monkey-log") {
            if (!(v = need(i, "--monkey-log"))) return std::nullopt;
            o.monkeyLog = v;
        } else if (a == "--invariants") {
            o.invariants = true;
        } else if (a == "--restore-progress") {
            if (!(v = need(i, "--restore-progress"))) return std::nullopt;
            o.restoreProgress = v;
        } else {
            // Values are read only from the following argument, so "--seed=5" ends here too, as
            // does a bare word that no option has taken.
            error = "unknown option: " + a;
            return std::nullopt;
        }
    }
    if (o.dumpProgress && !o.restoreProgress.empty()) {
        // Which of the two was meant is anyone's guess; doing either alone would surprise.
        error = "--dump-progress and --restore-progress cannot be used together";
        return std::nullopt;
    }
    if (!o.httpServer.empty() && !o.headless) {
        error = "--http-server is for headless runs (add --headless)";
        return std::nullopt;
    }
    if (o.monkeySeconds) {
        // Only a headless run repeats frame for frame, which its log depends on.
        if (!o.headless) {
            error = "--monkey is for headless runs (add --headless)";
            return std::nullopt;
        }
        // The optionals are tested for being present, not for their value, so --frames 0 conflicts
        // as well.
        if (!o.script.empty() || o.seconds || o.frames) {
            error = "--monkey plays alone for its own time (no --script, --seconds or --frames)";
            return std::nullopt;
        }
        // Set only after the conflict test above, which would otherwise take the monkey's own time
        // for a --seconds. The run's ordinary time limit then ends the play.
        o.seconds = o.monkeySeconds;
        o.invariants = true;
    } else if (!o.monkeyLog.empty()) {
        error = "--monkey-log needs --monkey";
        return std::nullopt;
    }
    if (o.dataDir.empty()) o.dataDir = defaultDataFolder();
    return o;
}

} // namespace ld
