#include "progress/SqlitePreferences.h"

#include "core/Log.h"

#include <sqlite3.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <limits>
#include <system_error>

#include <unistd.h>

namespace ld {

namespace fs = std::filesystem;

namespace {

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

// Errors that say nothing about the file itself: retrying later may work, so
// the file must not be moved aside for them.
bool isTransient(int rc) {
    switch (rc & 0xFF) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
    case SQLITE_NOMEM:
    case SQLITE_READONLY:
    case SQLITE_FULL:
    case SQLITE_PERM:
    case SQLITE_AUTH:
        return true;
    default:
        return false;
    }
}

std::string errorText(sqlite3* db, int rc) {
    std::string s = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    if (s.empty()) s = sqlite3_errstr(rc);
    return s;
}

// Messages from SQLite may span lines; the log takes one line per message.
std::string oneLine(std::string s, std::size_t limit = 160) {
    for (char& c : s)
        if (c == '\n' || c == '\r' || c == '\t') c = ' ';
    if (s.size() > limit) s = s.substr(0, limit) + "...";
    return s;
}

bool exists(const std::string& p) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(p, ec));
}

// Moves the file and its WAL companions out of the way. Returns the new name of
// the database file, or "" when it could not be moved.
std::string moveAside(const std::string& file) {
    std::string base = file + ".broken-" + std::to_string(static_cast<long long>(std::time(nullptr)));
    for (int n = 1; exists(base) || exists(base + "-wal"); ++n) {
        base = file + ".broken-" + std::to_string(static_cast<long long>(std::time(nullptr))) + "-" +
               std::to_string(n);
    }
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

} // namespace

SqlitePreferences::SqlitePreferences(const std::string& dataFolder) {
    std::error_code ec;
    fs::create_directories(dataFolder, ec);
    if (ec) {
        debugLog("Preferences - cannot use the data folder " + dataFolder + " (" + ec.message() +
                 "); preferences are kept in memory for this run");
        openInMemory();
        return;
    }

    const std::string file = (fs::path(dataFolder) / kFileName).string();
    std::string reason;
    OpenResult result = open(file, reason);
    if (result == OpenResult::Broken) {
        // Move the files while the connection still holds them: closing the last
        // connection deletes the write-ahead log, which may hold the newest data.
        const std::string moved = moveAside(file);
        close();
        std::string again;
        if (!moved.empty() && open(file, again) == OpenResult::Ok) {
            debugLog("Preferences - " + std::string(kFileName) + " could not be used (" + oneLine(reason) +
                     "); moved aside to " + fs::path(moved).filename().string() +
                     " and started fresh preferences");
            result = OpenResult::Ok;
        } else {
            reason += moved.empty() ? "; could not be moved aside" : "; a fresh one failed too: " + again;
            result = OpenResult::Unavailable;
        }
    }
    if (result == OpenResult::Ok) {
        path_ = file;
        persistent_ = true;
        return;
    }
    close();
    debugLog("Preferences - cannot use " + file + " (" + oneLine(reason) +
             "); preferences are kept in memory for this run");
    openInMemory();
}

SqlitePreferences::~SqlitePreferences() { close(); }

SqlitePreferences::OpenResult SqlitePreferences::open(const std::string& file, std::string& reason) {
    const bool existed = exists(file);
    int rc = sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        reason = errorText(db_, rc);
        return existed && !isTransient(rc) ? OpenResult::Broken : OpenResult::Unavailable;
    }
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, 2000);

    // The first read of the file: garbage, a damaged page or a foreign schema
    // shows up here rather than at some later write.
    auto classify = [&](int code) {
        reason = errorText(db_, code);
        return isTransient(code) ? OpenResult::Unavailable : OpenResult::Broken;
    };
    sqlite3_stmt* check = nullptr;
    rc = sqlite3_prepare_v2(db_, "PRAGMA quick_check", -1, &check, nullptr);
    if (rc != SQLITE_OK) return classify(rc);
    rc = sqlite3_step(check);
    const bool healthy = rc == SQLITE_ROW && sqlite3_column_type(check, 0) == SQLITE_TEXT &&
                         std::strcmp(reinterpret_cast<const char*>(sqlite3_column_text(check, 0)), "ok") == 0;
    std::string verdict = rc == SQLITE_ROW && sqlite3_column_text(check, 0)
                              ? reinterpret_cast<const char*>(sqlite3_column_text(check, 0))
                              : "";
    sqlite3_finalize(check);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) return classify(rc);
    if (!healthy) {
        reason = "integrity check: " + verdict;
        return OpenResult::Broken;
    }

    // WAL with full sync: each commit reaches the disk before set returns, so a
    // killed process (or a power cut) keeps every completed write.
    sqlite3_stmt* mode = nullptr;
    rc = sqlite3_prepare_v2(db_, "PRAGMA journal_mode=WAL", -1, &mode, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_step(mode);
    const bool wal = rc == SQLITE_ROW &&
                     sqlite3_strnicmp(reinterpret_cast<const char*>(sqlite3_column_text(mode, 0)), "wal", 4) == 0;
    sqlite3_finalize(mode);
    if (rc != SQLITE_ROW) return classify(rc);
    if (!wal) {
        reason = "write-ahead log not available";
        return OpenResult::Unavailable;
    }
    std::string why;
    if (!exec("PRAGMA synchronous=FULL", &why) ||
        !exec("CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, value NOT NULL)", &why)) {
        reason = why;
        return isTransient(sqlite3_extended_errcode(db_)) ? OpenResult::Unavailable : OpenResult::Broken;
    }
    if (!prepareStatements(why)) {
        reason = why;
        return OpenResult::Broken;
    }
    return OpenResult::Ok;
}

void SqlitePreferences::openInMemory() {
    close();
    path_.clear();
    persistent_ = false;
    std::string why;
    if (sqlite3_open_v2(":memory:", &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK ||
        !exec("CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, value NOT NULL)", &why) ||
        !prepareStatements(why)) {
        debugLog("Preferences - no store available (" + why + "); preferences are not kept");
        close();
    }
}

void SqlitePreferences::close() {
    for (sqlite3_stmt** s : {&select_, &upsert_, &remove_, &list_, &clear_}) {
        sqlite3_finalize(*s);
        *s = nullptr;
    }
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
}

bool SqlitePreferences::prepareStatements(std::string& reason) {
    const std::pair<sqlite3_stmt**, const char*> statements[] = {
        {&select_, "SELECT value FROM prefs WHERE key = ?1"},
        {&upsert_, "INSERT INTO prefs(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = excluded.value"},
        {&remove_, "DELETE FROM prefs WHERE key = ?1"},
        {&list_, "SELECT key, value FROM prefs ORDER BY key"},
        {&clear_, "DELETE FROM prefs"},
    };
    for (const auto& [stmt, sql] : statements) {
        const int rc = sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, stmt, nullptr);
        if (rc != SQLITE_OK) {
            reason = errorText(db_, rc);
            return false;
        }
    }
    return true;
}

bool SqlitePreferences::exec(const char* sql, std::string* reason) {
    char* message = nullptr;
    const int rc = sqlite3_exec(db_, sql, nullptr, nullptr, &message);
    if (rc != SQLITE_OK && reason) *reason = message ? message : sqlite3_errstr(rc);
    sqlite3_free(message);
    return rc == SQLITE_OK;
}

void SqlitePreferences::reportFailure(const char* what, const std::string& key) const {
    debugLog(std::string("Preferences - ") + what + " of \"" + key + "\" failed: " + (db_ ? sqlite3_errmsg(db_) : "no store"));
}

std::int32_t SqlitePreferences::getInt(const std::string& key) const {
    if (!db_) return 0;
    StatementUse use(select_);
    if (!bindText(select_, 1, key)) return 0;
    const int rc = sqlite3_step(select_);
    if (rc == SQLITE_ROW && sqlite3_column_type(select_, 0) == SQLITE_INTEGER) {
        const sqlite3_int64 v = sqlite3_column_int64(select_, 0);
        if (v >= std::numeric_limits<std::int32_t>::min() && v <= std::numeric_limits<std::int32_t>::max())
            return static_cast<std::int32_t>(v);
    } else if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
        reportFailure("reading", key);
    }
    return 0;
}

std::string SqlitePreferences::getString(const std::string& key) const {
    if (!db_) return {};
    StatementUse use(select_);
    if (!bindText(select_, 1, key)) return {};
    const int rc = sqlite3_step(select_);
    if (rc == SQLITE_ROW && sqlite3_column_type(select_, 0) == SQLITE_TEXT) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(select_, 0));
        return std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(select_, 0)));
    }
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) reportFailure("reading", key);
    return {};
}

bool SqlitePreferences::hasKey(const std::string& key) const {
    if (!db_) return false;
    StatementUse use(select_);
    if (!bindText(select_, 1, key)) return false;
    const int rc = sqlite3_step(select_);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) reportFailure("reading", key);
    return rc == SQLITE_ROW;
}

bool SqlitePreferences::put(const std::string& key, const Value& value) {
    if (!db_) return false;
    StatementUse use(upsert_);
    bool bound = bindText(upsert_, 1, key);
    if (const auto* i = std::get_if<std::int32_t>(&value))
        bound = bound && sqlite3_bind_int64(upsert_, 2, *i) == SQLITE_OK;
    else
        bound = bound && bindText(upsert_, 2, std::get<std::string>(value));
    if (!bound || sqlite3_step(upsert_) != SQLITE_DONE) {
        reportFailure("writing", key);
        return false;
    }
    return true;
}

void SqlitePreferences::setInt(const std::string& key, std::int32_t value) { put(key, value); }

void SqlitePreferences::setString(const std::string& key, const std::string& value) { put(key, value); }

void SqlitePreferences::deleteKey(const std::string& key) {
    if (!db_) return;
    StatementUse use(remove_);
    if (!bindText(remove_, 1, key) || sqlite3_step(remove_) != SQLITE_DONE) reportFailure("deleting", key);
}

std::vector<std::pair<std::string, PreferencesStore::Value>> SqlitePreferences::all() const {
    std::vector<std::pair<std::string, Value>> out;
    if (!db_) return out;
    StatementUse use(list_);
    int rc;
    while ((rc = sqlite3_step(list_)) == SQLITE_ROW) {
        const auto* k = reinterpret_cast<const char*>(sqlite3_column_text(list_, 0));
        std::string key(k ? k : "", static_cast<std::size_t>(sqlite3_column_bytes(list_, 0)));
        switch (sqlite3_column_type(list_, 1)) {
        case SQLITE_INTEGER: {
            const sqlite3_int64 v = sqlite3_column_int64(list_, 1);
            // The game only writes 32-bit values; anything wider came from elsewhere.
            if (v >= std::numeric_limits<std::int32_t>::min() && v <= std::numeric_limits<std::int32_t>::max())
                out.emplace_back(std::move(key), static_cast<std::int32_t>(v));
            break;
        }
        case SQLITE_TEXT: {
            const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(list_, 1));
            out.emplace_back(std::move(key),
                             std::string(t ? t : "", static_cast<std::size_t>(sqlite3_column_bytes(list_, 1))));
            break;
        }
        default:
            break;
        }
    }
    if (rc != SQLITE_DONE) reportFailure("listing", "*");
    return out;
}

bool SqlitePreferences::replaceAll(const std::vector<std::pair<std::string, Value>>& entries) {
    if (!db_) return false;
    std::string why;
    if (!exec("BEGIN IMMEDIATE", &why)) {
        debugLog("Preferences - cannot start replacing all preferences: " + why);
        return false;
    }
    bool ok;
    {
        StatementUse use(clear_);
        ok = sqlite3_step(clear_) == SQLITE_DONE;
    }
    for (const auto& [key, value] : entries) {
        if (!ok) break;
        ok = put(key, value);
    }
    if (ok && exec("COMMIT", &why)) return true;
    exec("ROLLBACK");
    debugLog("Preferences - replacing all preferences failed; nothing changed");
    return false;
}

} // namespace ld
