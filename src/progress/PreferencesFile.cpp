/*
 * Reads the preferences rows out of an SQLite database, gathering what it can when the file is
 * damaged and reporting what went wrong in the result instead of throwing it away.
 * readPreferencesCopy copies the database and its companion files to a temporary folder, opens the
 * copy and hands it to readOpened, which sets the size limits, runs the quick check and then calls
 * readRows. If no copy can be made, the original is opened as immutable. The flags `complete` and
 * `damaged` are separate throughout: a file that merely cannot be accessed is incomplete but not
 * damaged.
 */
#include "progress/PreferencesFile.h"

#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <limits>
#include <system_error>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace ld {

namespace fs = std::filesystem;

namespace {

// The rowid is kept so that rows from the two scans, which run in opposite directions, can be put
// back in one order.
struct Row {
    sqlite3_int64 rowid;
    std::string key;
    PreferencesStore::Value value;
};

std::string columnText(sqlite3_stmt* s, int column) {
    // The text is fetched before its length, because sqlite3_column_text may convert the value and
    // the byte count must describe the converted form. Using the count also keeps zero bytes
    // inside a text.
    const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(s, column));
    return std::string(t ? t : "", static_cast<std::size_t>(sqlite3_column_bytes(s, column)));
}

// Appends the rows of one scan; returns SQLITE_DONE when the scan got to its end.
int scan(sqlite3* db, const char* sql, std::optional<sqlite3_int64> after, std::vector<Row>& rows,
         sqlite3_int64& lastRowid, bool& prepared) {
    sqlite3_stmt* s = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &s, nullptr);
    // Tells the caller whether the statement itself was refused, as with a missing table, or a
    // later step failed while reading rows.
    prepared = rc == SQLITE_OK;
    if (!prepared) return rc;
    if (after) sqlite3_bind_int64(s, 1, *after);
    while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
        const sqlite3_int64 rowid = sqlite3_column_int64(s, 0);
        // Recorded before the row is judged, so that a skipped row also counts as passed and a
        // second scan does not visit it again.
        lastRowid = rowid;
        if (sqlite3_column_type(s, 1) != SQLITE_TEXT) continue;
        std::string key = columnText(s, 1);
        switch (sqlite3_column_type(s, 2)) {
        case SQLITE_INTEGER: {
            const sqlite3_int64 v = sqlite3_column_int64(s, 2);
            // A wider integer is skipped, since the cast would otherwise change it into a
            // different number.
            if (v >= std::numeric_limits<std::int32_t>::min() && v <= std::numeric_limits<std::int32_t>::max())
                rows.push_back({rowid, std::move(key), static_cast<std::int32_t>(v)});
            break;
        }
        case SQLITE_TEXT:
            rows.push_back({rowid, std::move(key), columnText(s, 2)});
            break;
        default:
            break;
        }
    }
    sqlite3_finalize(s);
    return rc;
}

std::string errnoProblem(const std::string& what) { return what + ": " + std::strerror(errno); }

// Closes its descriptor on every way out of copyFile. Copying is disabled because two owners would
// close the same descriptor twice.
class FileCloser {
public:
    explicit FileCloser(int fd) : fd_(fd) {}
    ~FileCloser() {
        if (fd_ >= 0) ::close(fd_);
    }
    FileCloser(const FileCloser&) = delete;
    FileCloser& operator=(const FileCloser&) = delete;

private:
    int fd_;
};

// Copies `from` to `to`. Problems of the source and of the copy are told apart:
// only the first says anything about the data folder.
enum class CopyResult { Ok, SourceUnreadable, CopyFailed };
CopyResult copyFile(const std::string& from, const std::string& to, std::string& why) {
    // O_NONBLOCK keeps the open from waiting for a writer if the path turns out to be a named
    // pipe.
    const int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (in < 0) {
        why = errnoProblem("cannot read " + fs::path(from).filename().string());
        return CopyResult::SourceUnreadable;
    }
    FileCloser closeIn(in);
    // O_EXCL refuses a name that already exists, and mode 0600 lets only the owner read the copied
    // preferences.
    const int out = ::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (out < 0) {
        why = errnoProblem("cannot make a private copy");
        return CopyResult::CopyFailed;
    }
    FileCloser closeOut(out);
    char buffer[1 << 15];
    for (;;) {
        const ssize_t n = ::read(in, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            why = errnoProblem("cannot read " + fs::path(from).filename().string());
            return CopyResult::SourceUnreadable;
        }
        if (n == 0) return CopyResult::Ok;
        // A write may take fewer bytes than asked, so the loop goes on from `done` until the whole
        // block is out.
        for (ssize_t done = 0; done < n;) {
            const ssize_t w = ::write(out, buffer + done, static_cast<std::size_t>(n - done));
            if (w < 0 && errno == EINTR) continue;
            if (w <= 0) {
                why = errnoProblem("cannot make a private copy");
                return CopyResult::CopyFailed;
            }
            done += w;
        }
    }
}

bool exists(const std::string& path) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(path, ec));
}

// Percent-encodes every byte outside a small set, because a "?", "#" or "%" in a folder name would
// otherwise be read as URI syntax. A space, 0x20, becomes "%20".
std::string uriPath(const std::string& path) {
    std::string out = "file:";
    const std::string absolute = fs::absolute(path).string();
    static const char* hex = "0123456789ABCDEF";
    for (const char c : absolute) {
        const auto u = static_cast<unsigned char>(c);
        if (std::isalnum(u) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
            out.push_back(c);
        } else {
            out.push_back('%');
            out.push_back(hex[u >> 4]);
            out.push_back(hex[u & 15]);
        }
    }
    return out;
}

// Opens, checks and reads a database that nobody else uses.
PreferencesRead readOpened(sqlite3* db, int openRc) {
    PreferencesRead out;
    if (openRc != SQLITE_OK) {
        out.complete = false;
        out.damaged = isDamageCode(openRc);
        out.problem = sqliteProblem(db, openRc);
        return out;
    }
    sqlite3_extended_result_codes(db, 1);
    // Must come before the first statement, since preparing one makes SQLite read the schema.
    limitSizes(db);
    sqlite3_stmt* check = nullptr;
    int rc = sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &check, nullptr);
    std::string verdict;
    if (rc == SQLITE_OK) {
        // One step is enough: a sound database yields the single row "ok", and otherwise the first
        // row already names a problem.
        rc = sqlite3_step(check);
        if (rc == SQLITE_ROW) verdict = columnText(check, 0);
    }
    sqlite3_finalize(check);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
        out.complete = false;
        out.damaged = isDamageCode(rc);
        out.problem = sqliteProblem(db, rc);
        // Damage does not end the read, as some rows may still be readable; another failure, such
        // as a lock, does.
        if (!out.damaged) return out;
    } else if (verdict != "ok") {
        out.complete = false;
        out.damaged = true;
        out.problem = oneLine("integrity check: " + verdict);
    }
    PreferencesRead rows = readRows(db);
    out.values = std::move(rows.values);
    out.pendingSwap = std::move(rows.pendingSwap);
    if (!rows.complete) {
        out.complete = false;
        out.damaged = out.damaged || rows.damaged;
        // The quick check's problem, being the earlier one, is kept over that of the row scan.
        if (out.problem.empty()) out.problem = rows.problem;
    }
    return out;
}

} // namespace

std::optional<FileSwap> readPendingSwap(sqlite3* db) {
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = 'pending_swap'",
                           -1, &s, nullptr) != SQLITE_OK)
        return std::nullopt;
    // Asking the schema first makes a database without this table an ordinary case and not a
    // failed statement.
    const bool present = sqlite3_step(s) == SQLITE_ROW && sqlite3_column_int(s, 0) > 0;
    sqlite3_finalize(s);
    if (!present) return std::nullopt;
    if (sqlite3_prepare_v2(db, "SELECT target, temporary FROM pending_swap LIMIT 1", -1, &s, nullptr) != SQLITE_OK)
        return std::nullopt;
    std::optional<FileSwap> swap;
    if (sqlite3_step(s) == SQLITE_ROW) swap = FileSwap{columnText(s, 0), columnText(s, 1)};
    sqlite3_finalize(s);
    return swap;
}

void limitSizes(sqlite3* db) {
    // This limit belongs to one connection, while the heap limit below holds for the whole process
    // and is set even when `db` is null.
    if (db) sqlite3_limit(db, SQLITE_LIMIT_LENGTH, kMaxStoredBytes);
    // Not every path through SQLite checks that limit before it allocates: a record
    // header may claim a size that is allocated first and found missing after.
    // All of SQLite's memory together stays far below this, whatever the file says.
    sqlite3_hard_heap_limit64(kSqliteHeapLimit);
}

bool isDamageCode(int rc) {
    // Extended codes carry the primary code in their low byte: 267, a special case of
    // SQLITE_CORRUPT, gives 11.
    const int primary = rc & 0xFF;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

std::string oneLine(std::string text, std::size_t limit) {
    for (char& c : text)
        if (c == '\n' || c == '\r' || c == '\t') c = ' ';
    if (text.size() > limit) text = text.substr(0, limit) + "...";
    return text;
}

std::string sqliteProblem(sqlite3* db, int rc) {
    std::string s = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    // A connection with no recorded error answers "not an error", which would hide the failure, so
    // the text for `rc` is used.
    if (s.empty() || s == "not an error") s = sqlite3_errstr(rc);
    const int sys = db ? sqlite3_system_errno(db) : 0;
    // A system reason is left out for damage codes, which concern the file's content and not
    // access to it.
    if (sys != 0 && !isDamageCode(rc)) s += std::string(": ") + std::strerror(sys);
    return oneLine(s);
}

PreferencesRead readRows(sqlite3* db) {
    PreferencesRead out;
    if (!db) {
        out.complete = false;
        out.problem = "no database connection";
        return out;
    }
    std::vector<Row> rows;
    // Starting at the lowest rowid lets the second scan cover the table from its far end even if
    // the first one fails before any row.
    sqlite3_int64 last = std::numeric_limits<sqlite3_int64>::min();
    bool prepared = false;
    int rc = scan(db, "SELECT rowid, key, value FROM prefs ORDER BY rowid", std::nullopt, rows, last, prepared);
    if (rc != SQLITE_DONE) {
        out.complete = false;
        // A table that is missing or shaped otherwise is not ours.
        out.damaged = !prepared ? (rc & 0xFF) == SQLITE_ERROR || isDamageCode(rc) : isDamageCode(rc);
        out.problem = sqliteProblem(db, rc);
        if (prepared) {
            const sqlite3_int64 first = last;
            // If rows 1 to 100 are stored and the page with 40 to 49 is unreadable, the first scan
            // ends after 39 and this one runs from 100 down to 50. Its result code is ignored
            // because the read is already marked incomplete. The rowid condition keeps the two
            // from delivering a row twice.
            scan(db, "SELECT rowid, key, value FROM prefs WHERE rowid > ?1 ORDER BY rowid DESC", first, rows, last,
                 prepared);
        }
    }
    // Rowid order; in a table whose keys are not unique the later row wins, as
    // it would have for a reader of the whole table.
    std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) { return a.rowid < b.rowid; });
    for (Row& r : rows) out.values.insert_or_assign(std::move(r.key), std::move(r.value));
    out.pendingSwap = readPendingSwap(db);
    return out;
}

PreferencesRead readPreferencesCopy(const std::string& file) {
    if (!exists(file)) return {};

    PreferencesRead out;
    std::error_code ec;
    std::string folder = (fs::temp_directory_path(ec) / "littlediver-read-XXXXXX").string();
    // mkdtemp replaces the six X characters in place, so `folder` holds the real name only after
    // this call, and the copy's path must be built later.
    const bool haveFolder = !ec && ::mkdtemp(folder.data()) != nullptr;
    std::string why;
    CopyResult copied = CopyResult::CopyFailed;
    const std::string copy = folder + "/prefs.db";
    if (haveFolder) {
        copied = copyFile(file, copy, why);
        // A log or rollback journal is found by its name beside the database, so each copy keeps
        // the suffix. A missing companion is normal and leaves `copied` at Ok; a failed copy stops
        // the rest.
        for (const char* companion : {"-wal", "-journal"}) {
            if (copied != CopyResult::Ok || !exists(file + companion)) continue;
            copied = copyFile(file + companion, copy + companion, why);
        }
    }

    if (copied == CopyResult::Ok) {
        sqlite3* db = nullptr;
        // The copy is opened for writing so that SQLite can apply the log or roll back the journal
        // beside it.
        const int rc = sqlite3_open_v2(copy.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
        out = readOpened(db, rc);
        // Called even after a failed open, which can still leave a handle to release; a null one
        // is harmless.
        sqlite3_close_v2(db);
    } else if (copied == CopyResult::SourceUnreadable) {
        // `damaged` stays false, because a file that cannot be read says nothing about its
        // content.
        out.complete = false;
        out.problem = oneLine(why);
    } else {
        // No room for a copy: read the file in place as a file that cannot
        // change, which needs no lock and no index file. A write-ahead log
        // beside it is not read that way.
        sqlite3* db = nullptr;
        const int rc = sqlite3_open_v2((uriPath(file) + "?immutable=1").c_str(), &db,
                                       SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
        out = readOpened(db, rc);
        sqlite3_close_v2(db);
        // The rows read may be older than those in the log, so the result is marked incomplete
        // even when the read itself succeeded.
        if (exists(file + "-wal")) {
            out.complete = false;
            if (out.problem.empty())
                out.problem = oneLine(why + "; the newest changes in prefs.db-wal were not read");
        }
    }
    // Runs after the connection is closed, and takes an error code so that a failed cleanup does
    // not throw away the rows already read.
    if (haveFolder) fs::remove_all(folder, ec);
    return out;
}

} // namespace ld
