/*
 * Layers the settings by order of calls: the struct's defaults, then the file, then the
 * environment. Both outer layers go through the same setters, which keep the current value when
 * they refuse a new one, so a bad entry falls back to the layer beneath it.
 */
#include "moregames/MoreGamesSettings.h"

#include "core/Http.h"
#include "core/Log.h"
#include "core/Utf8.h"
#include "moregames/InternetProbe.h"

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <fstream>
#include <iterator>

namespace ld {

namespace {

// A settings file is a few lines; anything larger is not one.
constexpr std::size_t kMaxFileBytes = 64 * 1024;

// Counts decoded characters rather than bytes, to match the unit of kProbeCharacters; utf8::next
// is what moves i forward.
std::size_t characters(const std::string& text) {
    std::size_t n = 0;
    for (std::size_t i = 0; i < text.size(); ++n) utf8::next(text, i);
    return n;
}

void readFile(MoreGamesSettings& s, const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return; // no file: the defaults stand
    std::string text;
    // One byte over the limit is requested, so a file of exactly 65536 bytes is accepted while a
    // longer one shows itself by filling the extra byte.
    text.resize(kMaxFileBytes + 1);
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<std::size_t>(in.gcount()));
    if (text.size() > kMaxFileBytes) {
        debugLog("more games: " + std::string(kMoreGamesSettingsFile) + " is too large; not read");
        return;
    }
    // The false turns exceptions off: malformed text gives a discarded value, which is no object
    // and so takes the branch below.
    const auto doc = nlohmann::json::parse(text, nullptr, false);
    if (!doc.is_object()) {
        debugLog("more games: " + std::string(kMoreGamesSettingsFile) + " is not a JSON object; not read");
        return;
    }
    const struct {
        const char* key;
        bool (MoreGamesSettings::*set)(const std::string&);
    } members[] = {{"probe", &MoreGamesSettings::setProbeUrl},
                   {"marker", &MoreGamesSettings::setProbeMarker},
                   {"server", &MoreGamesSettings::setServer}};
    for (const auto& m : members) {
        const auto it = doc.find(m.key);
        if (it == doc.end()) continue;
        // A wrong type costs only this member; the others are still applied.
        if (!it->is_string()) {
            debugLog("more games: \"" + std::string(m.key) + "\" in " + kMoreGamesSettingsFile + " is not a string");
            continue;
        }
        (s.*m.set)(it->get<std::string>());
    }
}

} // namespace

bool isHttpOrigin(const std::string& origin) {
    if (!isHttpUrl(origin)) return false;
    // The search starts past the scheme's own slashes. Even a lone trailing slash is refused, as
    // listUrl() appends a path that begins with one.
    const std::size_t host = origin.find("://") + 3;
    return origin.find_first_of("/?#", host) == std::string::npos;
}

bool MoreGamesSettings::setProbeUrl(const std::string& url) {
    // An empty value returns before the log line, since it means not set rather than wrong.
    if (url.empty()) return false;
    if (!isHttpUrl(url)) {
        debugLog("more games: the probe is not an http or https address; kept " + probeUrl);
        return false;
    }
    probeUrl = url;
    return true;
}

bool MoreGamesSettings::setProbeMarker(const std::string& marker) {
    if (marker.empty()) return false;
    // A longer marker could never be found in the part of the page that is read.
    if (characters(marker) > kProbeCharacters) {
        debugLog("more games: the probe marker is longer than the part of the page that is read; kept " + probeMarker);
        return false;
    }
    probeMarker = marker;
    return true;
}

bool MoreGamesSettings::setServer(const std::string& origin) {
    if (origin.empty()) return false;
    if (!isHttpOrigin(origin)) {
        debugLog("more games: the server is not an http or https origin; kept " + server);
        return false;
    }
    server = origin;
    return true;
}

MoreGamesSettings MoreGamesSettings::load(const std::string& dataFolder) {
    MoreGamesSettings s;
    // An empty folder name would otherwise turn into a path at the file system's root.
    if (!dataFolder.empty()) readFile(s, dataFolder + "/" + kMoreGamesSettingsFile);
    if (const char* v = std::getenv("LITTLEDIVER_PROBE_URL")) s.setProbeUrl(v);
    if (const char* v = std::getenv("LITTLEDIVER_PROBE_MARKER")) s.setProbeMarker(v);
    if (const char* v = std::getenv("LITTLEDIVER_MOREGAMES_SERVER")) s.setServer(v);
    return s;
}

} // namespace ld
