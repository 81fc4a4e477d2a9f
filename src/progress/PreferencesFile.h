// Reading the preferences database when it may be damaged or may not be
// written: the pieces that SqlitePreferences and the progress dump share.
//
// The rows are read in rowid order. When the scan stops at a damaged page, a
// second scan from the highest rowid downwards picks up the rows beyond it, so
// one bad page loses only the rows on that page.
//
// A file that cannot be opened for writing (a read-only folder, a write-ahead
// log whose index cannot be created) is read from a private copy in the
// temporary folder: SQLite then needs no lock, no index file and no write in
// the data folder, and nothing there changes.
#pragma once

#include "core/Preferences.h"

#include <map>
#include <optional>
#include <string>

struct sqlite3;

namespace ld {

// A file of the data folder that is replaced together with the preferences:
// `temporary`, a complete file already in the folder, is renamed to `target`;
// an empty `temporary` means `target` is removed. Both are names inside the
// data folder, not paths, so a moved folder keeps working.
struct FileSwap {
    std::string target;
    std::string temporary;
    bool operator==(const FileSwap&) const = default;
};

struct PreferencesRead {
    std::map<std::string, PreferencesStore::Value> values;
    // A swap committed with the preferences but not yet done (the process died
    // in between); the next start finishes it.
    std::optional<FileSwap> pendingSwap;
    bool complete = true;  // every row was read
    bool damaged = false;  // SQLite reported the file as corrupt, not a database, or not ours
    std::string problem;   // why not complete, one line
};

// SQLite result codes that speak about the file's content rather than about
// access to it. Only such a file may be moved aside.
bool isDamageCode(int rc);

// Makes SQLite refuse any text, blob or row larger than the game writes, and any
// memory beyond kSqliteHeapLimit, rather than allocate what a damaged file claims
// for one (up to gigabytes). Called on every connection right after it opens,
// before the schema is read.
void limitSizes(sqlite3* db);
// A restore document holds at most a mebibyte (kMaxDocumentBytes), so no value does.
inline constexpr int kMaxStoredBytes = 1 << 20;
// The preferences need a few hundred kilobytes of SQLite's memory; a damaged file
// that claims more gets SQLITE_NOMEM, which leaves it as it is.
inline constexpr long long kSqliteHeapLimit = 32ll << 20;

// Every row of table prefs that reads. Values that are neither 32-bit integers
// nor text, and rows whose key is not text, are skipped: the game never writes them.
// Also reads the pending swap, if any.
PreferencesRead readRows(sqlite3* db);

// The swap recorded in the database, if any.
std::optional<FileSwap> readPendingSwap(sqlite3* db);

// Opens `file` for reading without touching it or its folder (see above), runs
// SQLite's quick check and reads every row that reads. A missing file reads as
// empty and complete.
PreferencesRead readPreferencesCopy(const std::string& file);

// One line from an SQLite error: its message and, where the operating system
// gave a reason, that reason ("unable to open database file: Too many open files").
std::string sqliteProblem(sqlite3* db, int rc);

// Makes a text fit in one log line of at most `limit` characters.
std::string oneLine(std::string text, std::size_t limit = 160);

} // namespace ld
