// The preferences store on disk: one SQLite database "prefs.db" in the data
// folder, table prefs(key, value). Integers are stored as SQLite integers,
// strings as text.
//
// Reads are answered from a copy of every value held in memory, loaded when
// the store opens: reading a setting every frame costs no file-system call.
// Writes go through to the database, committed and synced before they return,
// and then to the copy. Only one game uses a data folder at a time (see
// DataFolderLock), so the copy and the file stay equal.
//
// Opening never fails and never loses a readable file:
// - A file that SQLite reports as corrupt or not a database, or whose table
//   is not ours, is salvaged: every row that still reads is copied into a
//   fresh database, and the damaged file is moved aside as
//   "prefs.db.broken-<unix time>". One log line says how many rows were kept.
// - Any other failure (permissions, too many open files, a locked file, a
//   read-only folder) leaves the file where it is. What can be read of it is
//   kept in memory for this run, one log line says so, every write that
//   cannot be saved logs a line of its own, and the next start tries again.
//
// The level counters and the coin count are kept within their ranges (see
// keys::valueForm), both as read from the file and as written, so that adding
// one to what a reader gets never overflows.
#pragma once

#include "core/Preferences.h"
#include "progress/PreferencesFile.h"

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace ld {

class SqlitePreferences : public PreferencesStore {
public:
    enum class Access {
        // A game or a restore: creates the folder and the database when
        // missing, salvages a damaged one, finishes or undoes a restore that
        // was interrupted (see replaceAll), and then removes the temporaries
        // that a killed write of the hidden-objects file left behind.
        ReadWrite,
        // A look at the saved progress that changes nothing in the folder,
        // not even a damaged file; writes are refused.
        ReadOnly,
    };

    explicit SqlitePreferences(const std::string& dataFolder, Access access = Access::ReadWrite);
    ~SqlitePreferences() override;
    SqlitePreferences(const SqlitePreferences&) = delete;
    SqlitePreferences& operator=(const SqlitePreferences&) = delete;

    std::int32_t getInt(const std::string& key) const override;
    void setInt(const std::string& key, std::int32_t value) override;
    std::string getString(const std::string& key) const override;
    void setString(const std::string& key, const std::string& value) override;
    bool hasKey(const std::string& key) const override;
    void deleteKey(const std::string& key) override;
    std::vector<std::pair<std::string, Value>> all() const override;

    enum class Replaced {
        Done,      // the new preferences, and the swap done
        Unchanged, // nothing changed: the old preferences and files
        PutBack,   // the swap failed; the old preferences were put back
        Pending,   // the swap failed and the old preferences could not be put
                   // back yet: the next opening of the folder tries again
    };
    // Makes `entries` the whole content, and does `swap` with it, all or
    // nothing. The new preferences and a record of the swap are committed in
    // one transaction, together with a copy of the old preferences; then the
    // file is renamed (or removed) and the record cleared. If the process dies
    // after the commit, the next ReadWrite opening finishes the swap, or, if
    // that is impossible, puts the old preferences back. On Unchanged and
    // PutBack the temporary file of the swap has been removed. `why` (when
    // given) says what failed, in one line.
    Replaced replaceAll(const std::vector<std::pair<std::string, Value>>& entries,
                        const std::optional<FileSwap>& swap = std::nullopt, std::string* why = nullptr);

    // False when writes cannot reach the disk and nothing will outlive the run.
    bool persistent() const { return db_ != nullptr; }
    // False when some of the saved preferences could not be read (damage, or
    // a file that could not be opened); problem() says why.
    bool complete() const { return complete_; }
    const std::string& problem() const { return problem_; }
    // A ReadOnly store: the swap that an interrupted restore left for the next start.
    const std::optional<FileSwap>& pendingSwap() const { return pendingSwap_; }
    // The database file ("" when in memory).
    const std::string& databasePath() const { return path_; }

    static constexpr const char* kFileName = "prefs.db";

private:
    enum class Opened { Ok, Damaged, Unavailable };
    Opened openForWriting(const std::string& file, std::string& reason);
    bool salvage(const std::string& file, const PreferencesRead& rows, std::string& movedTo, std::string& reason);
    void keepInMemory(std::map<std::string, Value> values, std::string reason);
    void close();
    bool prepareStatements(std::string& reason);
    bool exec(const char* sql, std::string* reason = nullptr);
    bool writeRow(const std::string& key, const Value& value);
    void put(const std::string& key, Value value);
    bool finishPendingSwap(std::string& why);
    bool putBackPendingUndo(std::string& why);
    bool loadValues(std::string& reason);

    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* remove_ = nullptr;
    std::string folder_;
    std::string path_;
    std::map<std::string, Value> values_;
    std::set<std::string> unsaved_; // keys whose last write did not reach the file
    std::string memoryReason_;      // why writes stay in memory, when they do
    bool complete_ = true;
    std::string problem_;
    std::optional<FileSwap> pendingSwap_;
};

} // namespace ld
