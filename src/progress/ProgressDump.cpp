#include "progress/ProgressDump.h"

#include "progress/HiddenObjectsFile.h"
#include "progress/SqlitePreferences.h"

#include <nlohmann/json.hpp>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <limits>
#include <optional>
#include <ostream>
#include <set>
#include <sstream>
#include <vector>

namespace ld {

namespace {

using Json = nlohmann::ordered_json;
using Entries = std::vector<std::pair<std::string, PreferencesStore::Value>>;

constexpr int kOk = 0;
constexpr int kFailed = 1;
constexpr int kRefused = 2;

struct Document {
    Entries prefs;
    std::optional<std::vector<std::string>> hiddenObjects; // nullopt: no file
};

std::optional<std::int32_t> asInt32(const Json& v) {
    if (v.is_number_unsigned()) {
        if (v.get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max()))
            return std::nullopt;
        return static_cast<std::int32_t>(v.get<std::uint64_t>());
    }
    if (v.is_number_integer()) {
        const auto i = v.get<std::int64_t>();
        if (i < std::numeric_limits<std::int32_t>::min() || i > std::numeric_limits<std::int32_t>::max())
            return std::nullopt;
        return static_cast<std::int32_t>(i);
    }
    return std::nullopt;
}

// Checks the whole document; on a refusal `why` holds one line.
std::optional<Document> parseDocument(const std::string& text, std::string& why) {
    const Json doc = Json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (doc.is_discarded()) {
        why = "not valid JSON";
        return std::nullopt;
    }
    if (!doc.is_object()) {
        why = "the document is not a JSON object";
        return std::nullopt;
    }
    Document out;
    bool sawPrefs = false;
    for (const auto& [name, value] : doc.items()) {
        if (name == "prefs") {
            sawPrefs = true;
            if (!value.is_object()) {
                why = "\"prefs\" is not an object";
                return std::nullopt;
            }
            for (const auto& [key, v] : value.items()) {
                if (v.is_string()) {
                    out.prefs.emplace_back(key, v.get<std::string>());
                } else if (const auto i = asInt32(v)) {
                    out.prefs.emplace_back(key, *i);
                } else {
                    why = "preference " + Json(key).dump() + " is neither a 32-bit integer nor a string";
                    return std::nullopt;
                }
            }
        } else if (name == "hiddenObjects") {
            if (value.is_null()) continue;
            if (!value.is_array()) {
                why = "\"hiddenObjects\" is neither an array nor null";
                return std::nullopt;
            }
            std::vector<std::string> names;
            std::set<std::string> seen;
            for (const auto& v : value) {
                if (!v.is_string() || !parseHiddenObjectNumber(v.get<std::string>())) {
                    why = "hidden object " + v.dump() + " is not \"hidden_\" + a number";
                    return std::nullopt;
                }
                if (!seen.insert(v.get<std::string>()).second) {
                    why = "hidden object " + v.dump() + " is listed twice";
                    return std::nullopt;
                }
                names.push_back(v.get<std::string>());
            }
            out.hiddenObjects = std::move(names);
        } else if (name != "hiddenObjectsError") {
            why = "unknown member " + Json(name).dump();
            return std::nullopt;
        }
    }
    if (!sawPrefs) {
        why = "no \"prefs\" object";
        return std::nullopt;
    }
    return out;
}

bool readWholeFile(const std::string& path, std::string& text, std::string& why) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        why = "cannot open " + path + ": " + std::strerror(errno);
        return false;
    }
    std::ostringstream buffer;
    buffer << in.rdbuf();
    if (in.bad()) {
        why = "cannot read " + path;
        return false;
    }
    text = buffer.str();
    return true;
}

// Puts the hidden-objects file into the state `names` describes.
bool applyHiddenObjects(const std::string& dataDir, const std::optional<std::vector<std::string>>& names,
                        std::string& why) {
    if (names) return HiddenObjectsFile::write(dataDir, *names, &why);
    const std::string file = HiddenObjectsFile::path(dataDir);
    if (std::remove(file.c_str()) != 0 && errno != ENOENT) {
        why = "cannot remove " + file + ": " + std::strerror(errno);
        return false;
    }
    return true;
}

} // namespace

int dumpProgress(const std::string& dataDir, std::ostream& out, std::ostream& err) {
    SqlitePreferences prefs(dataDir);
    if (!prefs.persistent()) err << "warning: the preferences in " << dataDir << " could not be opened\n";

    Json doc = Json::object();
    Json& values = doc["prefs"] = Json::object();
    for (const auto& [key, value] : prefs.all()) {
        if (const auto* i = std::get_if<std::int32_t>(&value))
            values[key] = *i;
        else
            values[key] = std::get<std::string>(value);
    }

    const HiddenObjectsRead hidden = HiddenObjectsFile::read(dataDir);
    switch (hidden.status) {
    case HiddenObjectsRead::Status::Ok:
        doc["hiddenObjects"] = hidden.names;
        break;
    case HiddenObjectsRead::Status::Missing:
        doc["hiddenObjects"] = nullptr;
        break;
    case HiddenObjectsRead::Status::Error:
        doc["hiddenObjects"] = nullptr;
        doc["hiddenObjectsError"] = hidden.error->describe();
        break;
    }

    // Invalid UTF-8 in a stored string must not abort the dump.
    out << doc.dump(2, ' ', false, Json::error_handler_t::replace) << '\n';
    out.flush();
    if (!out) {
        err << "error: could not write the progress\n";
        return kFailed;
    }
    return kOk;
}

int restoreProgress(const std::string& dataDir, const std::string& jsonPath, std::ostream& err) {
    std::string text, why;
    if (!readWholeFile(jsonPath, text, why)) {
        err << "refused: " << why << '\n';
        return kRefused;
    }
    const std::optional<Document> doc = parseDocument(text, why);
    if (!doc) {
        err << "refused: " << jsonPath << ": " << why << '\n';
        return kRefused;
    }

    SqlitePreferences prefs(dataDir);
    if (!prefs.persistent()) {
        err << "error: the preferences in " << dataDir << " cannot be written\n";
        return kFailed;
    }
    const Entries before = prefs.all();
    if (!prefs.replaceAll(doc->prefs)) {
        err << "error: the preferences could not be replaced; nothing changed\n";
        return kFailed;
    }
    if (!applyHiddenObjects(dataDir, doc->hiddenObjects, why)) {
        const bool undone = prefs.replaceAll(before);
        err << "error: the hidden-objects file could not be written (" << why << "); "
            << (undone ? "the preferences were put back" : "the preferences could not be put back") << '\n';
        return kFailed;
    }
    return kOk;
}

} // namespace ld
