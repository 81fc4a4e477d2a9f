/*
 * Turns the saved progress into one JSON document and a checked document back into the saved
 * progress. Dumping locks the folder, reads the preferences and the hidden-objects file, corrects
 * the latter for a swap still pending, and prints even what is incomplete. Restoring runs in a
 * fixed order: read and check the whole document, lock the folder, open the database, keep a
 * damaged list aside, stage the new list, then let replaceAll commit both. The checks in
 * parseDocument also serve parseProgressDocument, so a kept copy and a restored file obey the same
 * rules.
 */
#include "progress/ProgressDump.h"

#include "progress/DataFolderLock.h"
#include "progress/GameLanguage.h"
#include "progress/HiddenObjectsFile.h"
#include "progress/Keys.h"
#include "progress/PositionText.h"
#include "progress/SqlitePreferences.h"

#include <nlohmann/json.hpp>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <limits>
#include <optional>
#include <ostream>
#include <set>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace ld {

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

// Exit codes: kRefused means the document itself was turned down before the folder was touched,
// kFailed that the folder, the database or the output gave trouble.
constexpr int kOk = 0;
constexpr int kFailed = 1;
constexpr int kRefused = 2;

using Document = ProgressDocument;

// A key as a refusal names it: JSON-quoted and short, whatever it holds. The
// limit counts what is printed: a character written as "\u007f" takes six.
std::string named(const std::string& key) {
    constexpr std::size_t kShown = 60;
    // Escaping to ASCII makes each byte of `q` one printed character, so the sizes here are
    // printed widths; invalid UTF-8 is replaced instead of throwing.
    const std::string q = Json(key).dump(-1, ' ', true, Json::error_handler_t::replace);
    const std::string_view inner = std::string_view(q).substr(1, q.size() - 2);
    if (inner.size() <= kShown) return q;
    std::size_t cut = 0;
    while (cut < inner.size()) {
        std::size_t length = 1;
        if (inner[cut] == '\\') {
            const bool unicode = cut + 1 < inner.size() && inner[cut + 1] == 'u';
            // A character beyond the first 65,536 is two escapes: never print half of it.
            const bool pair = unicode && cut + 3 < inner.size() && inner[cut + 2] == 'd' &&
                              std::string_view("89ab").find(inner[cut + 3]) != std::string_view::npos;
            length = pair ? 12 : unicode ? 6 : 2;
        }
        if (cut + length > kShown) break;
        cut += length;
    }
    return "\"" + std::string(inner.substr(0, cut)) + "...\"";
}

// The parser stores whole numbers from 0 up as unsigned and negative ones as signed; a number
// written with a fraction or an exponent, even 3.0, is neither and gives nullopt.
std::optional<std::int64_t> wholeNumber(const Json& v) {
    if (v.is_number_unsigned()) {
        const auto u = v.get<std::uint64_t>();
        // A larger value would turn negative in the cast.
        if (u > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) return std::nullopt;
        return static_cast<std::int64_t>(u);
    }
    if (v.is_number_integer()) return v.get<std::int64_t>();
    return std::nullopt;
}

// The deepest nesting of arrays and objects, stopping once past `limit`, so
// that a hostile document never reaches the parser (nor any recursive code
// that would walk what it built).
int nesting(const std::string& text, int limit) {
    int depth = 0, deepest = 0;
    bool inString = false, escaped = false;
    for (const char c : text) {
        if (inString) {
            if (escaped) escaped = false;
            else if (c == '\\') escaped = true;
            else if (c == '"') inString = false;
            continue;
        }
        if (c == '"') inString = true;
        else if (c == '[' || c == '{') deepest = std::max(deepest, ++depth);
        else if (c == ']' || c == '}') --depth;
        if (deepest > limit) break;
    }
    return deepest;
}

std::optional<ProgressDocument> parseDocument(const std::string& text, std::string& why) {
    // nesting stops counting at 17, which is enough to refuse; unbalanced brackets are left for
    // the parser to report.
    if (nesting(text, kMaxDocumentDepth) > kMaxDocumentDepth) {
        why = "nested deeper than " + std::to_string(kMaxDocumentDepth) + " levels";
        return std::nullopt;
    }
    // The parser takes the last of two equal keys without a word; a document
    // that says two things about one key is refused instead.
    std::vector<std::set<std::string>> keysOfOpenObjects;
    std::optional<std::string> duplicate;
    // The parser calls this as it goes. Each open object has its own set of names, so the same key
    // in two different objects is no duplicate. Returning true keeps every value; the first repeat
    // is remembered and reported after the parse.
    const Json::parser_callback_t noteKeys = [&](int, Json::parse_event_t event, Json& parsed) {
        if (event == Json::parse_event_t::object_start) {
            keysOfOpenObjects.emplace_back();
        } else if (event == Json::parse_event_t::object_end) {
            if (!keysOfOpenObjects.empty()) keysOfOpenObjects.pop_back();
        } else if (event == Json::parse_event_t::key && !keysOfOpenObjects.empty() && parsed.is_string()) {
            if (!keysOfOpenObjects.back().insert(parsed.get<std::string>()).second && !duplicate)
                duplicate = parsed.get<std::string>();
        }
        return true;
    };
    Json doc;
    try {
        doc = Json::parse(text, noteKeys);
    } catch (const Json::parse_error& e) {
        // Its own message quotes the text it read, which may be a long value.
        why = "not valid JSON (at byte " + std::to_string(e.byte) + ")";
        return std::nullopt;
    } catch (const Json::exception&) {
        // A number beyond a double ("1e400") is no parse error to the parser.
        why = "not valid JSON (a number out of range)";
        return std::nullopt;
    }
    if (duplicate) {
        why = "key " + named(*duplicate) + " is given twice";
        return std::nullopt;
    }
    if (!doc.is_object()) {
        why = "the document is not a JSON object";
        return std::nullopt;
    }

    ProgressDocument out;
    bool sawPrefs = false;
    for (const auto& [name, value] : doc.items()) {
        if (name == "prefs") {
            sawPrefs = true;
            if (!value.is_object()) {
                why = "\"prefs\" is not an object";
                return std::nullopt;
            }
            for (const auto& [key, v] : value.items()) {
                const auto form = keys::valueForm(key);
                if (!form) {
                    why = "preference " + named(key) + " is not one the game uses";
                    return std::nullopt;
                }
                switch (form->kind) {
                case keys::ValueForm::Kind::Integer: {
                    const auto n = wholeNumber(v);
                    // The range is checked in 64 bits, before the cast to 32: 4294967297 would
                    // otherwise become 1 and could pass.
                    if (!n || *n < form->min || *n > form->max) {
                        why = "preference " + named(key) + " must be a whole number from " +
                              std::to_string(form->min) + " to " + std::to_string(form->max);
                        return std::nullopt;
                    }
                    out.prefs.emplace_back(key, static_cast<std::int32_t>(*n));
                    break;
                }
                case keys::ValueForm::Kind::FishFound:
                    if (!v.is_string() || v.get<std::string>() != keys::kFishOk) {
                        why = "preference " + named(key) + " must be \"OK\"";
                        return std::nullopt;
                    }
                    out.prefs.emplace_back(key, std::string(keys::kFishOk));
                    break;
                case keys::ValueForm::Kind::Language:
                    if (!v.is_string() || !isGameLanguage(v.get<std::string>())) {
                        why = "preference " + named(key) + " must be \"en\" or \"tr\"";
                        return std::nullopt;
                    }
                    out.prefs.emplace_back(key, v.get<std::string>());
                    break;
                case keys::ValueForm::Kind::PositionText:
                    // The length is tested first, so a huge string never reaches the position
                    // parser.
                    if (!v.is_string() || v.get<std::string>().size() > 200 ||
                        !parsePositionText(v.get<std::string>())) {
                        why = "preference " + named(key) + " must be a position x,y,z";
                        return std::nullopt;
                    }
                    out.prefs.emplace_back(key, v.get<std::string>());
                    break;
                }
            }
        } else if (name == "hiddenObjects") {
            // `hiddenObjects` stays nullopt, exactly as when the member is absent: there is to be
            // no file.
            if (value.is_null()) continue;
            if (!value.is_array()) {
                why = "\"hiddenObjects\" is neither an array nor null";
                return std::nullopt;
            }
            std::vector<std::string> names;
            std::set<std::string> seen;
            for (std::size_t i = 0; i < value.size(); ++i) {
                const Json& v = value[i];
                const auto n = v.is_string() ? parseHiddenObjectNumber(v.get<std::string>()) : std::nullopt;
                if (!n || *n >= kHiddenObjectCount) {
                    why = "hidden object " + std::to_string(i) + " is not \"hidden_\" + a number from 0 to " +
                          std::to_string(kHiddenObjectCount - 1);
                    return std::nullopt;
                }
                if (!seen.insert(v.get<std::string>()).second) {
                    why = "hidden object " + std::to_string(i) + " is listed twice";
                    return std::nullopt;
                }
                names.push_back(v.get<std::string>());
            }
            // An empty array still sets the member: a file with no names, which differs from no
            // file.
            out.hiddenObjects = std::move(names);
        } else if (name == "hiddenObjectsError") {
            why = "\"hiddenObjectsError\": the dump could not read the hidden-objects file, so its list is not the "
                  "progress (remove the member to restore the names it lists)";
            return std::nullopt;
        } else {
            why = "unknown member " + named(name);
            return std::nullopt;
        }
    }
    // An empty "prefs" object is enough and means no preferences; without this check, a bare {}
    // would wipe them all.
    if (!sawPrefs) {
        why = "no \"prefs\" object";
        return std::nullopt;
    }
    return out;
}

bool readDocument(const std::string& path, std::string& text, std::string& why) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        why = "cannot open " + path + ": " + std::strerror(errno);
        return false;
    }
    // Read one byte past the limit to tell a document of exactly the limit from a larger one.
    text.resize(kMaxDocumentBytes + 1);
    // A file shorter than the buffer sets eof and fail but not bad, so bad() alone marks a read
    // error and gcount() gives the true size.
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    if (in.bad()) {
        why = "cannot read " + path;
        return false;
    }
    text.resize(static_cast<std::size_t>(in.gcount()));
    // A document of 1,048,576 bytes passes; the extra byte shows that 1,048,577 or more were
    // there.
    if (text.size() > kMaxDocumentBytes) {
        why = path + ": larger than " + std::to_string(kMaxDocumentBytes >> 20) + " MiB";
        return false;
    }
    return true;
}

// Keeps the bytes of a hidden-objects file that cannot be read under another
// name, before a restore replaces or removes it: they may still be rescued.
bool keepUnreadableFile(const std::string& dataDir, std::string& why) {
    const std::string file = HiddenObjectsFile::path(dataDir);
    struct stat st {};
    if (::lstat(file.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return true; // nothing a rename could lose
    const std::string stamp = std::to_string(static_cast<long long>(std::time(nullptr)));
    std::string kept = file + ".broken-" + stamp;
    std::error_code ec;
    // Two restores within one second would share a stamp, so a taken name gets "-1", then "-2".
    // The status does not follow links, so a dangling one also counts as taken.
    for (int n = 1; fs::exists(fs::symlink_status(kept, ec)); ++n)
        kept = file + ".broken-" + stamp + "-" + std::to_string(n);
    // A hard link gives the bytes a second name and leaves the original in place, so later
    // replacing or removing the original cannot lose them. Where a link is not possible, the file
    // is copied.
    if (::link(file.c_str(), kept.c_str()) == 0) return true;
    if (fs::copy_file(file, kept, ec)) return true;
    why = "the unreadable hidden-objects file could not be kept aside: " + ec.message();
    return false;
}

Json toJson(const std::vector<std::pair<std::string, PreferencesStore::Value>>& values) {
    // Starts as an object so that an empty list prints as {} and not null.
    Json out = Json::object();
    for (const auto& [key, value] : values) {
        if (const auto* i = std::get_if<std::int32_t>(&value))
            out[key] = *i;
        else
            out[key] = std::get<std::string>(value);
    }
    return out;
}

} // namespace

std::string progressDocumentText(const ProgressDocument& doc) {
    Json out = Json::object();
    out["prefs"] = toJson(doc.prefs);
    if (doc.hiddenObjects)
        out["hiddenObjects"] = *doc.hiddenObjects;
    else
        out["hiddenObjects"] = nullptr;
    return out.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}

std::optional<ProgressDocument> parseProgressDocument(const std::string& text, std::string& why) {
    // readDocument has already made this check for restoreProgress; ProgressCopy passes its file's
    // text in without one.
    if (text.size() > kMaxDocumentBytes) {
        why = "larger than " + std::to_string(kMaxDocumentBytes) + " bytes";
        return std::nullopt;
    }
    return parseDocument(text, why);
}

int dumpProgress(const std::string& dataDir, std::ostream& out, std::ostream& err) {
    // Declared before the database and so destroyed after it: the folder stays locked until the
    // database is closed.
    const DataFolderLock lock(dataDir, DataFolderLock::Mode::Shared);
    if (lock.busy()) {
        err << "error: " << lock.problem() << "; close it first\n";
        return kFailed;
    }
    int code = kOk;
    const SqlitePreferences prefs(dataDir, SqlitePreferences::Access::ReadOnly);
    if (!prefs.complete()) {
        err << "error: " << SqlitePreferences::kFileName << " could not be read completely (" << prefs.problem()
            << "); printed what could be read\n";
        code = kFailed;
    }

    Json doc = Json::object();
    doc["prefs"] = toJson(prefs.all());

    HiddenObjectsRead hidden = HiddenObjectsFile::read(dataDir);
    // An interrupted restore: show the file as the next start, finishing the swap, makes it.
    if (const auto& swap = prefs.pendingSwap(); swap && swap->target == kHiddenObjectsFileName) {
        // An empty temporary stands for removing the file.
        if (swap->temporary.empty()) {
            hidden = HiddenObjectsRead{};
        } else if (HiddenObjectsFile::isTemporaryName(swap->temporary)) {
            HiddenObjectsRead staged = HiddenObjectsFile::readFile(dataDir + "/" + swap->temporary);
            // A missing temporary has already been renamed over the target, so the file read above
            // is the right one.
            if (staged.status != HiddenObjectsRead::Status::Missing) hidden = std::move(staged);
        }
    }

    switch (hidden.status) {
    case HiddenObjectsRead::Status::Ok:
        doc["hiddenObjects"] = hidden.names;
        break;
    case HiddenObjectsRead::Status::Missing:
        doc["hiddenObjects"] = nullptr;
        break;
    case HiddenObjectsRead::Status::Error:
        doc["hiddenObjects"] = hidden.readable;
        // This member makes parseDocument refuse the dump, so a partial list cannot be restored by
        // mistake for the whole.
        doc["hiddenObjectsError"] = hidden.error->describe();
        err << "error: " << kHiddenObjectsFileName << " could not be read (" << hidden.error->describe()
            << "); printed the names that could be read\n";
        code = kFailed;
        break;
    }

    // Invalid UTF-8 in a stored string must not abort the dump.
    out << doc.dump(2, ' ', false, Json::error_handler_t::replace) << '\n';
    // Flushed first, because a full disk may show only when the buffered text is written out.
    out.flush();
    if (!out) {
        err << "error: could not write the progress\n";
        return kFailed;
    }
    return code;
}

int restoreProgress(const std::string& dataDir, const std::string& jsonPath, std::ostream& err) {
    std::string text, why;
    // Reading and checking come before the lock and the database, so a refused document leaves the
    // folder untouched.
    if (!readDocument(jsonPath, text, why)) {
        err << "refused: " << why << '\n';
        return kRefused;
    }
    const std::optional<ProgressDocument> doc = parseProgressDocument(text, why);
    if (!doc) {
        err << "refused: " << jsonPath << ": " << why << '\n';
        return kRefused;
    }

    // Exclusive, and held until `prefs` below has closed, since locals are destroyed in reverse
    // order.
    const DataFolderLock lock(dataDir, DataFolderLock::Mode::Exclusive);
    if (lock.busy()) {
        err << "error: " << lock.problem() << "; close it first\n";
        return kFailed;
    }
    // Opening for writing finishes a swap that an earlier restore left pending, so the
    // hidden-objects file is looked at only after this.
    SqlitePreferences prefs(dataDir);
    if (!prefs.persistent()) {
        err << "error: the preferences in " << dataDir << " cannot be written; nothing changed\n";
        return kFailed;
    }
    if (HiddenObjectsFile::read(dataDir).status == HiddenObjectsRead::Status::Error &&
        !keepUnreadableFile(dataDir, why)) {
        err << "error: " << why << "; nothing changed\n";
        return kFailed;
    }

    // With an empty temporary the swap removes the file, which is what a null or absent list asks
    // for. Otherwise the list is staged under a temporary name, and replaceAll renames it into
    // place after its commit.
    FileSwap swap{std::string(kHiddenObjectsFileName), {}};
    if (doc->hiddenObjects) {
        swap.temporary = HiddenObjectsFile::writeTemporary(dataDir, *doc->hiddenObjects, &why);
        if (swap.temporary.empty()) {
            err << "error: the hidden-objects file could not be written (" << why << "); nothing changed\n";
            return kFailed;
        }
    }
    // Only Done is a success, but the failures leave the folder in different states: Unchanged
    // means nothing was committed, PutBack that the preferences were committed and then undone,
    // and Pending that this undo failed too, so its record waits in the database for the next
    // start.
    switch (prefs.replaceAll(doc->prefs, swap, &why)) {
    case SqlitePreferences::Replaced::Done:
        return kOk;
    case SqlitePreferences::Replaced::Unchanged:
        err << "error: the progress could not be replaced (" << why << "); nothing changed\n";
        return kFailed;
    case SqlitePreferences::Replaced::PutBack:
        err << "error: the hidden-objects file could not be written (" << why
            << "); the preferences were put back\n";
        return kFailed;
    case SqlitePreferences::Replaced::Pending:
        err << "error: the hidden-objects file could not be written (" << why
            << "); the next start puts the preferences back\n";
        return kFailed;
    }
    return kFailed;
}

} // namespace ld
