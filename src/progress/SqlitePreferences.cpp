#include "progress/SqlitePreferences.h"

#include "core/Log.h"
#include "progress/HiddenObjectsFile.h"
#include "progress/Keys.h"
#include "progress/SaveListener.h"

#include <sqlite3.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <system_error>

#include <fcntl.h>
#include <unistd.h>

namespace ld {

namespace fs = std::filesystem;

namespace {

// A salvage builds the fresh database under this name and renames it into
// place once the damaged file has been moved aside.
constexpr const char* kSalvageSuffix = ".salvage";

// Long enough for another reader to finish; short enough that a start with
// the file held by some other program is not noticeably slower.
constexpr int kBusyTimeoutMs = 200;

// Resets a reused statement however the call leaves, so the next use starts clean.
class StatementUse {
public:
    explicit StatementUse(sqlite3_stmt* s) : s_(s) {}
    ~StatementUse() {
        sqlite3_reset(s_);
        sqlite3_clear_bindings(s_);
    }
    StatementUse(const StatementUse&) = delete;
    StatementUse& operator=(const StatementUse&) = delete;

private:
    sqlite3_stmt* s_;
};

bool bindText(sqlite3_stmt* s, int index, const std::string& text) {
    return sqlite3_bind_text64(s, index, text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8) == SQLITE_OK;
}

bool bindValue(sqlite3_stmt* s, int index, const PreferencesStore::Value& value) {
    if (const auto* i = std::get_if<std::int32_t>(&value)) return sqlite3_bind_int64(s, index, *i) == SQLITE_OK;
    return bindText(s, index, std::get<std::string>(value));
}

bool exists(const std::string& p) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(p, ec));
}

void removeQuietly(const std::string& p) { ::unlink(p.c_str()); }

// Makes renames and removals in the folder durable. Some file systems refuse
// to sync a folder; the files themselves are complete either way.
void syncFolder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// A key as it appears in a log line: quoted, printable, short.
std::string quoted(const std::string& key) {
    std::string out = "\"";
    for (std::size_t i = 0; i < key.size() && i < 60; ++i) {
        const auto c = static_cast<unsigned char>(key[i]);
        out.push_back(c >= 0x20 && c != 0x7F ? static_cast<char>(c) : '?');
    }
    if (key.size() > 60) out += "...";
    return out + "\"";
}

// A pending swap comes from the database file, which is outside data: it may
// only ever rename a temporary of the target's own family over the target, a
// plain file name inside the data folder.
bool isPlainName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\0') == std::string::npos;
}

bool isAcceptableSwap(const FileSwap& swap) {
    if (!isPlainName(swap.target)) return false;
    if (swap.temporary.empty()) return true;
    return isPlainName(swap.temporary) && swap.temporary.size() > swap.target.size() + 1 &&
           swap.temporary.compare(0, swap.target.size() + 1, swap.target + ".") == 0;
}

bool doSwap(const std::string& folder, const FileSwap& swap, std::string& why) {
    const std::string target = (fs::path(folder) / swap.target).string();
    if (swap.temporary.empty()) {
        if (::unlink(target.c_str()) != 0 && errno != ENOENT) {
            why = "cannot remove " + swap.target + ": " + std::strerror(errno);
            return false;
        }
    } else {
        const std::string temporary = (fs::path(folder) / swap.temporary).string();
        // A missing temporary was renamed already, by the run that was interrupted.
        if (exists(temporary) && ::rename(temporary.c_str(), target.c_str()) != 0) {
            why = "cannot rename " + swap.temporary + " to " + swap.target + ": " + std::strerror(errno);
            return false;
        }
    }
    syncFolder(folder);
    return true;
}

void removeTemporary(const std::string& folder, const std::optional<FileSwap>& swap) {
    if (swap && !swap->temporary.empty() && isAcceptableSwap(*swap))
        removeQuietly((fs::path(folder) / swap->temporary).string());
}

// Moves the file and its WAL companions out of the way. Returns the new name of
// the database file, or "" when it could not be moved.
std::string moveAside(const std::string& file) {
    const std::string stamp = std::to_string(static_cast<long long>(std::time(nullptr)));
    std::string base = file + ".broken-" + stamp;
    for (int n = 1; exists(base) || exists(base + "-wal"); ++n)
        base = file + ".broken-" + stamp + "-" + std::to_string(n);
    if (exists(file) && ::rename(file.c_str(), base.c_str()) != 0) return {};
    for (const char* suffix : {"-wal", "-shm"}) {
        const std::string companion = file + suffix;
        if (!exists(companion)) continue;
        // A write-ahead log left beside the fresh database would be replayed into
        // it, so if it cannot be moved it must at least go.
        if (::rename(companion.c_str(), (base + suffix).c_str()) != 0 && ::unlink(companion.c_str()) != 0)
            return {};
    }
    return base;
}

// A salvage that was interrupted: once the damaged file has been moved aside the
// fresh database is complete and only needs its name; before that it is unfinished.
void finishInterruptedSalvage(const std::string& file) {
    const std::string fresh = file + kSalvageSuffix;
    if (!exists(fresh)) return;
    if (!exists(file) && !exists(fresh + "-journal") && ::rename(fresh.c_str(), file.c_str()) == 0) {
        syncFolder(fs::path(file).parent_path().string());
        debugLog("Preferences - finished replacing a damaged " + std::string(SqlitePreferences::kFileName) +
                 " with what could be salvaged of it");
        return;
    }
    removeQuietly(fresh);
    removeQuietly(fresh + "-journal");
}

PreferencesStore::Value keptInRange(const std::string& key, PreferencesStore::Value value) {
    const auto* i = std::get_if<std::int32_t>(&value);
    if (!i) return value;
    const auto form = keys::valueForm(key);
    if (!form || !form->counter) return value;
    return std::clamp(*i, form->min, form->max);
}

using Values = std::map<std::string, PreferencesStore::Value>;

Values keptInRange(Values values) {
    for (auto& [key, value] : values) {
        const PreferencesStore::Value kept = keptInRange(key, value);
        if (kept == value) continue;
        debugLog("Preferences - " + quoted(key) + " holds " + std::to_string(std::get<std::int32_t>(value)) +
                 ", outside what the game can hold; read as " + std::to_string(std::get<std::int32_t>(kept)));
        value = kept;
    }
    return values;
}

const char* kCreateTable = "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, value NOT NULL)";

} // namespace

SqlitePreferences::SqlitePreferences(const std::string& dataFolder, Access access) : folder_(dataFolder) {
    const std::string file = (fs::path(dataFolder) / kFileName).string();

    if (access == Access::ReadOnly) {
        const std::string fresh = file + kSalvageSuffix;
        // Where a salvage was cut short after moving the damaged file aside, the
        // next start takes the fresh database: show that one.
        PreferencesRead read = readPreferencesCopy(!exists(file) && exists(fresh) ? fresh : file);
        values_ = std::move(read.values);
        complete_ = read.complete;
        problem_ = read.problem;
        pendingSwap_ = read.pendingSwap;
        memoryReason_ = "the preferences were opened read-only";
        return;
    }

    std::error_code ec;
    fs::create_directories(dataFolder, ec);
    if (ec) {
        const std::string reason = "cannot use the data folder " + dataFolder + " (" + ec.message() + ")";
        debugLog("Preferences - " + reason + "; preferences are kept in memory for this run");
        keepInMemory({}, reason);
        return;
    }
    finishInterruptedSalvage(file);

    std::string reason;
    Opened opened = openForWriting(file, reason);
    if (opened == Opened::Damaged) {
        const PreferencesRead rows = readRows(db_);
        std::string movedTo, why;
        if (!salvage(file, rows, movedTo, why)) {
            close();
            debugLog("Preferences - " + std::string(kFileName) + " is damaged (" + oneLine(reason) +
                     ") and could not be replaced (" + oneLine(why) + "); the " + std::to_string(rows.values.size()) +
                     " preferences that still read are kept in memory for this run" +
                     (movedTo.empty() ? "; the file is left as it is" : ""));
            keepInMemory(rows.values, "the damaged " + std::string(kFileName) + " could not be replaced");
            complete_ = false;
            problem_ = oneLine(reason);
            return;
        }
        std::string again;
        opened = openForWriting(file, again);
        if (opened == Opened::Ok) {
            debugLog("Preferences - " + std::string(kFileName) + " is damaged (" + oneLine(reason) + "); " +
                     std::to_string(rows.values.size()) +
                     " preferences that still read were copied into fresh preferences; the damaged file was moved "
                     "aside to " + fs::path(movedTo).filename().string());
            complete_ = false;
            problem_ = oneLine(reason);
        } else {
            reason = "the salvaged preferences cannot be opened: " + again;
        }
    }
    if (opened == Opened::Ok && !loadValues(reason)) opened = Opened::Unavailable;
    if (opened != Opened::Ok) {
        close();
        PreferencesRead read = readPreferencesCopy(file);
        debugLog("Preferences - cannot open " + std::string(kFileName) + " for writing (" + oneLine(reason) + "); " +
                 std::to_string(read.values.size()) +
                 " preferences that could be read are kept in memory for this run; the file is left as it is");
        keepInMemory(std::move(read.values), oneLine(reason));
        complete_ = read.complete;
        problem_ = read.problem;
        return;
    }
    path_ = file;
    HiddenObjectsFile::removeLeftovers(dataFolder);
}

SqlitePreferences::~SqlitePreferences() { close(); }

SqlitePreferences::Opened SqlitePreferences::openForWriting(const std::string& file, std::string& reason) {
    close();
    int rc = sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    auto classify = [&](int code) {
        reason = sqliteProblem(db_, code);
        return isDamageCode(code) ? Opened::Damaged : Opened::Unavailable;
    };
    if (rc != SQLITE_OK) return classify(rc);
    sqlite3_extended_result_codes(db_, 1);
    limitSizes(db_);
    sqlite3_busy_timeout(db_, kBusyTimeoutMs);
    // SQLite quietly opens a file it may not write read-only.
    if (sqlite3_db_readonly(db_, "main") == 1) {
        reason = std::string(kFileName) + " is read-only";
        return Opened::Unavailable;
    }

    // The first read of the file: garbage, a damaged page or a foreign schema
    // shows up here rather than at some later write.
    sqlite3_stmt* check = nullptr;
    rc = sqlite3_prepare_v2(db_, "PRAGMA quick_check", -1, &check, nullptr);
    if (rc != SQLITE_OK) return classify(rc);
    rc = sqlite3_step(check);
    std::string verdict;
    if (rc == SQLITE_ROW && sqlite3_column_text(check, 0))
        verdict = reinterpret_cast<const char*>(sqlite3_column_text(check, 0));
    sqlite3_finalize(check);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) return classify(rc);
    if (verdict != "ok") {
        reason = "integrity check: " + verdict;
        return Opened::Damaged;
    }

    // WAL with full sync: each commit reaches the disk before set returns, so a
    // killed process (or a power cut) keeps every completed write.
    sqlite3_stmt* mode = nullptr;
    rc = sqlite3_prepare_v2(db_, "PRAGMA journal_mode=WAL", -1, &mode, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_step(mode);
    const bool wal = rc == SQLITE_ROW && sqlite3_column_text(mode, 0) &&
                     sqlite3_strnicmp(reinterpret_cast<const char*>(sqlite3_column_text(mode, 0)), "wal", 4) == 0;
    sqlite3_finalize(mode);
    if (rc != SQLITE_ROW) return classify(rc);
    if (!wal) {
        reason = "write-ahead log not available";
        return Opened::Unavailable;
    }
    std::string why;
    if (!exec("PRAGMA synchronous=FULL", &why) || !exec(kCreateTable, &why)) {
        const Opened o = classify(sqlite3_extended_errcode(db_));
        reason = why;
        return o;
    }
    if (!prepareStatements(why)) {
        // Statements of a table that is ours always prepare.
        const int code = sqlite3_extended_errcode(db_);
        reason = why;
        return (code & 0xFF) == SQLITE_ERROR || isDamageCode(code) ? Opened::Damaged : Opened::Unavailable;
    }
    return Opened::Ok;
}

bool SqlitePreferences::salvage(const std::string& file, const PreferencesRead& rows, std::string& movedTo,
                                std::string& reason) {
    const std::string fresh = file + kSalvageSuffix;
    removeQuietly(fresh);
    removeQuietly(fresh + "-journal");

    // The fresh database is complete on disk before the damaged one moves, so
    // no moment exists at which neither holds the salvaged rows.
    sqlite3* out = nullptr;
    bool ok = sqlite3_open_v2(fresh.c_str(), &out, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) == SQLITE_OK;
    auto run = [&](const char* sql) {
        if (ok && sqlite3_exec(out, sql, nullptr, nullptr, nullptr) != SQLITE_OK) ok = false;
    };
    run("PRAGMA synchronous=FULL");
    run(kCreateTable);
    run("BEGIN");
    sqlite3_stmt* insert = nullptr;
    if (ok)
        ok = sqlite3_prepare_v2(out, "INSERT INTO prefs(key, value) VALUES(?1, ?2)", -1, &insert, nullptr) ==
             SQLITE_OK;
    for (const auto& [key, value] : rows.values) {
        if (!ok) break;
        ok = bindText(insert, 1, key) && bindValue(insert, 2, value) && sqlite3_step(insert) == SQLITE_DONE;
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    run("COMMIT");
    if (!ok) reason = out ? sqliteProblem(out, sqlite3_extended_errcode(out)) : "out of memory";
    sqlite3_close_v2(out);
    if (!ok) {
        removeQuietly(fresh);
        removeQuietly(fresh + "-journal");
        return false;
    }

    // Move the files while the connection still holds them: closing the last
    // connection deletes the write-ahead log, which may hold the newest data.
    movedTo = moveAside(file);
    close();
    if (movedTo.empty()) {
        reason = std::string("could not be moved aside: ") + std::strerror(errno);
        removeQuietly(fresh);
        return false;
    }
    if (::rename(fresh.c_str(), file.c_str()) != 0) {
        // The next start finds the fresh file and finishes this.
        reason = std::string("the salvaged copy could not take its name: ") + std::strerror(errno);
        return false;
    }
    syncFolder(folder_);
    return true;
}

void SqlitePreferences::keepInMemory(std::map<std::string, Value> values, std::string reason) {
    close();
    path_.clear();
    values_ = keptInRange(std::move(values));
    memoryReason_ = std::move(reason);
}

void SqlitePreferences::close() {
    for (sqlite3_stmt** s : {&upsert_, &remove_}) {
        sqlite3_finalize(*s);
        *s = nullptr;
    }
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
}

bool SqlitePreferences::prepareStatements(std::string& reason) {
    const std::pair<sqlite3_stmt**, const char*> statements[] = {
        {&upsert_, "INSERT INTO prefs(key, value) VALUES(?1, ?2) "
                   "ON CONFLICT(key) DO UPDATE SET value = excluded.value"},
        {&remove_, "DELETE FROM prefs WHERE key = ?1"},
    };
    for (const auto& [stmt, sql] : statements) {
        const int rc = sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, stmt, nullptr);
        if (rc != SQLITE_OK) {
            reason = sqliteProblem(db_, rc);
            return false;
        }
    }
    return true;
}

bool SqlitePreferences::exec(const char* sql, std::string* reason) {
    char* message = nullptr;
    const int rc = sqlite3_exec(db_, sql, nullptr, nullptr, &message);
    if (rc != SQLITE_OK && reason) *reason = oneLine(message ? message : sqlite3_errstr(rc));
    sqlite3_free(message);
    return rc == SQLITE_OK;
}

bool SqlitePreferences::loadValues(std::string& reason) {
    std::string why;
    if (!finishPendingSwap(why)) {
        reason = why;
        return false;
    }
    PreferencesRead read = readRows(db_);
    if (!read.complete) {
        reason = read.problem;
        return false;
    }
    values_ = keptInRange(std::move(read.values));
    unsaved_.clear();
    return true;
}

bool SqlitePreferences::finishPendingSwap(std::string& why) {
    const std::optional<FileSwap> swap = readPendingSwap(db_);
    if (!swap) return true;
    std::string failure;
    if (!isAcceptableSwap(*swap)) {
        failure = "it names files that are not its own";
    } else if (doSwap(folder_, *swap, failure)) {
        if (!exec("BEGIN IMMEDIATE; DELETE FROM pending_swap; DELETE FROM pending_undo; COMMIT", &why)) {
            exec("ROLLBACK");
            return false;
        }
        debugLog("Preferences - finished a restore of the saved progress that was interrupted");
        return true;
    }
    if (!putBackPendingUndo(why)) return false;
    removeTemporary(folder_, swap);
    debugLog("Preferences - a restore of the saved progress that was interrupted could not be finished (" +
             oneLine(failure) + "); the progress from before it was put back");
    return true;
}

bool SqlitePreferences::putBackPendingUndo(std::string& why) {
    if (exec("BEGIN IMMEDIATE; DELETE FROM prefs; INSERT INTO prefs(key, value) SELECT key, value FROM pending_undo;"
             "DELETE FROM pending_undo; DELETE FROM pending_swap; COMMIT",
             &why))
        return true;
    exec("ROLLBACK");
    return false;
}

bool SqlitePreferences::writeRow(const std::string& key, const Value& value) {
    StatementUse use(upsert_);
    return bindText(upsert_, 1, key) && bindValue(upsert_, 2, value) && sqlite3_step(upsert_) == SQLITE_DONE;
}

void SqlitePreferences::put(const std::string& key, Value value) {
    value = keptInRange(key, std::move(value));
    const auto it = values_.find(key);
    // Nothing to do when the file already holds it; a value that did not reach
    // the file is written again.
    if (it != values_.end() && it->second == value && (!db_ || unsaved_.count(key) == 0)) return;
    values_[key] = value;
    if (!db_) {
        debugLog("Preferences - " + quoted(key) + " not saved: " + memoryReason_);
        return;
    }
    if (writeRow(key, value)) {
        unsaved_.erase(key);
        notifySaved();
    } else {
        unsaved_.insert(key);
        debugLog("Preferences - " + quoted(key) +
                 " not saved: " + sqliteProblem(db_, sqlite3_extended_errcode(db_)));
    }
}

std::int32_t SqlitePreferences::getInt(const std::string& key) const {
    const auto it = values_.find(key);
    if (it == values_.end()) return 0;
    const auto* i = std::get_if<std::int32_t>(&it->second);
    return i ? *i : 0;
}

std::string SqlitePreferences::getString(const std::string& key) const {
    const auto it = values_.find(key);
    if (it == values_.end()) return {};
    const auto* s = std::get_if<std::string>(&it->second);
    return s ? *s : std::string();
}

bool SqlitePreferences::hasKey(const std::string& key) const { return values_.count(key) != 0; }

void SqlitePreferences::setInt(const std::string& key, std::int32_t value) { put(key, value); }

void SqlitePreferences::setString(const std::string& key, const std::string& value) { put(key, value); }

void SqlitePreferences::deleteKey(const std::string& key) {
    if (values_.count(key) == 0 && (!db_ || unsaved_.count(key) == 0)) return;
    values_.erase(key);
    if (!db_) {
        debugLog("Preferences - removing " + quoted(key) + " not saved: " + memoryReason_);
        return;
    }
    StatementUse use(remove_);
    if (bindText(remove_, 1, key) && sqlite3_step(remove_) == SQLITE_DONE) {
        unsaved_.erase(key);
        notifySaved();
    } else {
        unsaved_.insert(key);
        debugLog("Preferences - removing " + quoted(key) + " not saved: " +
                 sqliteProblem(db_, sqlite3_extended_errcode(db_)));
    }
}

std::vector<std::pair<std::string, PreferencesStore::Value>> SqlitePreferences::all() const {
    return {values_.begin(), values_.end()};
}

SqlitePreferences::Replaced SqlitePreferences::replaceAll(const std::vector<std::pair<std::string, Value>>& entries,
                                                          const std::optional<FileSwap>& swap, std::string* why) {
    std::string failure;
    auto unchanged = [&](std::string text) {
        if (db_) exec("ROLLBACK");
        removeTemporary(folder_, swap);
        if (why) *why = oneLine(std::move(text));
        return Replaced::Unchanged;
    };
    if (!db_) return unchanged("the preferences cannot be written: " + memoryReason_);
    if (swap && !isAcceptableSwap(*swap)) return unchanged("not a file of the data folder: " + swap->target);

    if (!exec("BEGIN IMMEDIATE", &failure)) return unchanged(failure);
    if (swap) {
        sqlite3_stmt* record = nullptr;
        bool ok = exec("CREATE TABLE IF NOT EXISTS pending_swap(target TEXT NOT NULL, temporary TEXT NOT NULL);"
                       "CREATE TABLE IF NOT EXISTS pending_undo(key TEXT PRIMARY KEY NOT NULL, value NOT NULL);"
                       "DELETE FROM pending_swap; DELETE FROM pending_undo;"
                       "INSERT INTO pending_undo(key, value) SELECT key, value FROM prefs",
                       &failure) &&
                  sqlite3_prepare_v2(db_, "INSERT INTO pending_swap(target, temporary) VALUES(?1, ?2)", -1, &record,
                                     nullptr) == SQLITE_OK &&
                  bindText(record, 1, swap->target) && bindText(record, 2, swap->temporary) &&
                  sqlite3_step(record) == SQLITE_DONE;
        sqlite3_finalize(record);
        if (!ok) return unchanged(!failure.empty() ? failure : sqliteProblem(db_, sqlite3_extended_errcode(db_)));
    }
    if (!exec("DELETE FROM prefs", &failure)) return unchanged(failure);
    std::map<std::string, Value> written;
    for (const auto& [key, value] : entries) {
        const Value kept = keptInRange(key, value);
        if (!writeRow(key, kept)) return unchanged(sqliteProblem(db_, sqlite3_extended_errcode(db_)));
        written.insert_or_assign(key, kept);
    }
    if (!exec("COMMIT", &failure)) return unchanged(failure);
    // From here on the folder has changed, whatever the swap does.
    auto saved = [](Replaced r) {
        notifySaved();
        return r;
    };
    values_ = std::move(written);
    unsaved_.clear();
    if (!swap) return saved(Replaced::Done);

    if (doSwap(folder_, *swap, failure)) {
        // A record left behind names a temporary that is gone: the next start
        // takes the swap as done and clears it.
        if (!exec("BEGIN IMMEDIATE; DELETE FROM pending_swap; DELETE FROM pending_undo; COMMIT")) exec("ROLLBACK");
        return saved(Replaced::Done);
    }
    if (why) *why = oneLine(failure);
    std::string undo;
    if (!putBackPendingUndo(undo)) {
        if (why) *why += "; " + undo;
        return saved(Replaced::Pending);
    }
    removeTemporary(folder_, swap);
    const PreferencesRead back = readRows(db_);
    values_ = keptInRange(back.values);
    return saved(Replaced::PutBack);
}

} // namespace ld
