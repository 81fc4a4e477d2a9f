// Where the more games come from: the probe page that proves the internet is there, the
// marker text that the genuine page carries, and the server of the more-games list.
// They are settings rather than scene data so that a build can be pointed at another
// server (a test server on the same machine, a staging server) without being rebuilt:
//
//   1. the defaults below;
//   2. the file "moregames.json" in the application's data folder, a JSON object whose
//      string members "probe", "marker" and "server" replace the defaults they name:
//        {"probe": "http://127.0.0.1:8080/probe.html", "server": "http://127.0.0.1:8080"}
//   3. the environment variables LITTLEDIVER_PROBE_URL, LITTLEDIVER_PROBE_MARKER and
//      LITTLEDIVER_MOREGAMES_SERVER, over both.
//
// A value that cannot be used is ignored with a debug log line, and the one before it
// stays: a probe that is no http or https address, a server that is not an http or https
// origin (scheme, host and port, nothing after them), an empty marker or one longer than
// the 80 characters that the check reads. An empty value counts as not set.
#pragma once

#include <string>

namespace ld {

inline constexpr const char* kMoreGamesPath = "/more_games/more.php";
inline constexpr const char* kMoreGamesSettingsFile = "moregames.json";

struct MoreGamesSettings {
    std::string probeUrl = "https://moregames.littlediver.example/more_games/online.html";
    std::string probeMarker = "little-diver-online";
    std::string server = "https://moregames.littlediver.example";

    // The more-games endpoint: the server followed by kMoreGamesPath.
    std::string listUrl() const { return server + kMoreGamesPath; }

    // Reads the file in dataFolder and the environment over the defaults.
    static MoreGamesSettings load(const std::string& dataFolder);
    // Each setter takes a usable value and returns true; otherwise it logs, keeps the
    // value it had and returns false.
    bool setProbeUrl(const std::string& url);
    bool setProbeMarker(const std::string& marker);
    bool setServer(const std::string& origin);
};

// True for an http or https address with a host and nothing after the host and port.
bool isHttpOrigin(const std::string& origin);

} // namespace ld
