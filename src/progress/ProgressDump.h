// The whole saved progress as one JSON document, and back:
//
//   {"prefs": {"GameCharacter": 1, "fish3": "OK", ...},
//    "hiddenObjects": ["hidden_0", "hidden_7"] | null,   (null: there is no file)
//    "hiddenObjectsError": "..."}   (only when the file exists but cannot be read)
//
// Used by the program options --dump-progress and --restore-progress FILE.
// Both take the data folder's lock (DataFolderLock): while a game runs on the
// folder they refuse with exit code 1.
#pragma once

#include "core/Preferences.h"

#include <cstddef>
#include <iosfwd>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace ld {

// The content of such a document, as restoreProgress will store it.
struct ProgressDocument {
    std::vector<std::pair<std::string, PreferencesStore::Value>> prefs; // in document order
    std::optional<std::vector<std::string>> hiddenObjects;              // nullopt: there is no file
};

// The document for `doc`, as --dump-progress prints it.
std::string progressDocumentText(const ProgressDocument& doc);
// Reads a document with every check that --restore-progress makes; on a refusal
// returns nullopt with the reason in `why`.
std::optional<ProgressDocument> parseProgressDocument(const std::string& text, std::string& why);

// Prints the progress found in `dataDir` to `out`. Changes nothing in the
// folder: no file is created, moved or repaired, not even a damaged one. What
// an interrupted restore left for the next start is shown as that start will
// make it. Returns 0; or 1 when something could not be read, after printing
// what could (the rows of a damaged database that still read; for a damaged
// hidden-objects file, the names that still read, with "hiddenObjectsError"),
// with the reason on `err`; or 1 when the output could not be written.
int dumpProgress(const std::string& dataDir, std::ostream& out, std::ostream& err);

// Makes the document at `jsonPath` the saved progress of `dataDir`, all or
// nothing across the preferences and the hidden-objects file, also when the
// process is killed at any moment (SqlitePreferences::replaceAll). A null or
// absent "hiddenObjects" means that there is no file: an existing one is
// removed, except that a file that cannot be read is first kept aside as
// "hiddenObjects.list.broken-<unix time>".
//
// The whole document is checked first, and a refusal prints one short line on
// `err` that names the offending key, never its value, returns 2 and changes
// nothing: malformed JSON, a document larger than kMaxDocumentBytes or nested
// deeper than kMaxDocumentDepth, a key listed twice in one object, a
// preference that the game does not use or whose value has not the form and
// range the game can hold (keys::valueForm), a hidden object that is not
// "hidden_" + 0 to 23 or is listed twice, a "hiddenObjectsError" (the dump
// could not read the file, so its list is not the progress), or any other
// member. Returns 1 when the folder cannot be written (nothing changed, or the
// preferences were put back), 0 on success.
int restoreProgress(const std::string& dataDir, const std::string& jsonPath, std::ostream& err);

// A whole game's progress is a few kilobytes.
inline constexpr std::size_t kMaxDocumentBytes = 1u << 20;
// The document is two levels deep.
inline constexpr int kMaxDocumentDepth = 16;

} // namespace ld
