// The program's command line. These options are for desktop use, testing and reviewing;
// the game's own configuration lives in the scenes and the preferences store.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace ld {

struct Options {
    std::string dataDir;                 // --data-dir; default: the platform's (defaultDataFolder)
    std::optional<std::string> scene;    // --scene
    std::uint32_t seed = 0;              // --seed
    int width = 1366, height = 768;      // --size WxH
    bool headless = false;               // --headless
    std::optional<long> frames;          // --frames
    std::optional<double> seconds;       // --seconds (unscaled time)
    std::string script;                  // --script
    bool dumpTree = false;               // --dump-tree
    std::string logFile;                 // --log
    bool logSaves = false;               // --log-saves
    std::string screenshot;              // --screenshot (last frame)
    std::vector<std::pair<double, std::string>> screenshotsAt; // --screenshot-at T FILE
    bool dumpProgress = false;           // --dump-progress
    std::string restoreProgress;         // --restore-progress FILE
    std::string httpServer;              // --http-server ORIGIN (headless only)
    std::string language;                // --language en|tr; empty: the stored or the system's
    std::optional<double> monkeySeconds; // --monkey SECONDS (headless only; sets `seconds`)
    std::string monkeyLog;               // --monkey-log FILE
    bool invariants = false;             // --invariants (always on with --monkey)
    bool help = false;
};

// Parses argv. On a bad command line returns nullopt and sets `error`.
std::optional<Options> parseOptions(int argc, const char* const* argv, std::string& error);
std::string usageText();

} // namespace ld
