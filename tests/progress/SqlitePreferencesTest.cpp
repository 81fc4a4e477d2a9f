#include "progress/SqlitePreferences.h"

#include "core/Log.h"

#include "TempDir.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <chrono>
#include <climits>
#include <csignal>
#include <filesystem>
#include <algorithm>
#include <functional>
#include <map>
#include <random>
#include <set>

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace ld {
namespace {

namespace fs = std::filesystem;
using Entries = std::vector<std::pair<std::string, PreferencesStore::Value>>;

// Collects the debug log lines written while it lives.
class LogCapture {
public:
    LogCapture() {
        logging::setSink([this](const std::string& line) { lines.push_back(line); });
    }
    ~LogCapture() { logging::setSink(nullptr); }
    std::vector<std::string> lines;
};

// Runs one query on the file with a connection of its own and returns the first column of the first row.
std::string queryFile(const std::string& file, const char* sql) {
    sqlite3* db = nullptr;
    std::string result = "<error>";
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &s, nullptr) == SQLITE_OK && sqlite3_step(s) == SQLITE_ROW) {
            const auto* t = sqlite3_column_text(s, 0);
            result = t ? reinterpret_cast<const char*>(t) : "<null>";
        }
        sqlite3_finalize(s);
    }
    sqlite3_close(db);
    return result;
}

void execFile(const std::string& file, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

std::vector<std::string> brokenCopies(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder)) {
        const std::string n = e.path().filename().string();
        if (n.rfind("prefs.db.broken-", 0) == 0) names.push_back(n);
    }
    std::sort(names.begin(), names.end());
    return names;
}

TEST(SqlitePreferences, ReadsAndWritesBothKinds) {
    test::TempDir dir;
    SqlitePreferences p(dir.path());
    ASSERT_TRUE(p.persistent());
    EXPECT_EQ(p.databasePath(), dir.file("prefs.db"));

    EXPECT_EQ(p.getInt("coinCount"), 0);
    EXPECT_EQ(p.getString("fish1"), "");
    EXPECT_FALSE(p.hasKey("coinCount"));

    p.setInt("coinCount", 42);
    p.setString("fish1", "OK");
    EXPECT_EQ(p.getInt("coinCount"), 42);
    EXPECT_EQ(p.getString("fish1"), "OK");
    EXPECT_TRUE(p.hasKey("coinCount"));
    // Read as the other kind, a key gives the default.
    EXPECT_EQ(p.getString("coinCount"), "");
    EXPECT_EQ(p.getInt("fish1"), 0);

    p.setInt("coinCount", 7);
    EXPECT_EQ(p.getInt("coinCount"), 7);
    p.deleteKey("coinCount");
    EXPECT_FALSE(p.hasKey("coinCount"));
    EXPECT_EQ(p.getInt("coinCount"), 0);
    p.deleteKey("never there");
}

TEST(SqlitePreferences, BehavesLikeTheMemoryStoreAndKeepsEverythingAcrossReopening) {
    const std::string nasty = "'; DROP TABLE prefs; --";
    const std::string withNul("a\0b", 3);
    test::TempDir dir;
    MemoryPreferences reference;
    {
        SqlitePreferences p(dir.path());
        for (PreferencesStore* s : std::initializer_list<PreferencesStore*>{&p, &reference}) {
            s->setInt("GameCharacter", 1);
            s->setInt("min", INT32_MIN);
            s->setInt("max", INT32_MAX);
            s->setString("aquarium_hidden_3_item", "-2.5,1E-05,0");
            s->setString("empty", "");
            s->setString("unicode", "Fisch \xE2\x98\x83");
            s->setString(nasty, nasty);
            s->setString(withNul, withNul);
            s->setInt("?1", 5);
            s->setString("changes kind", "text");
            s->setInt("changes kind", 3);
            s->setInt("gone", 1);
            s->deleteKey("gone");
        }
        EXPECT_EQ(p.all(), reference.all());
    }
    SqlitePreferences again(dir.path());
    EXPECT_EQ(again.all(), reference.all());
    EXPECT_EQ(again.getString(nasty), nasty);
    EXPECT_EQ(again.getString(withNul), withNul);
    EXPECT_EQ(again.getInt("changes kind"), 3);
    EXPECT_EQ(queryFile(dir.file("prefs.db"), "SELECT count(*) FROM sqlite_master WHERE name = 'prefs'"), "1");
}

TEST(SqlitePreferences, StoresIntegersAsIntegersAndStringsAsText) {
    test::TempDir dir;
    {
        SqlitePreferences p(dir.path());
        p.setInt("n", 12);
        p.setString("s", "12");
    }
    const std::string file = dir.file("prefs.db");
    EXPECT_EQ(queryFile(file, "SELECT typeof(value) FROM prefs WHERE key = 'n'"), "integer");
    EXPECT_EQ(queryFile(file, "SELECT typeof(value) FROM prefs WHERE key = 's'"), "text");
    EXPECT_EQ(queryFile(file, "PRAGMA journal_mode"), "wal");
}

TEST(SqlitePreferences, EveryWriteIsVisibleToAnotherConnectionAtOnce) {
    test::TempDir dir;
    SqlitePreferences writer(dir.path());
    SqlitePreferences reader(dir.path());
    writer.setInt("coinCount", 3);
    EXPECT_EQ(reader.getInt("coinCount"), 3);
    writer.setString("fish2", "OK");
    EXPECT_EQ(reader.getString("fish2"), "OK");
    EXPECT_EQ(queryFile(dir.file("prefs.db"), "SELECT value FROM prefs WHERE key = 'coinCount'"), "3");
}

TEST(SqlitePreferences, CreatesTheDataFolder) {
    test::TempDir dir;
    const std::string folder = dir.file("a/b/c");
    SqlitePreferences p(folder);
    EXPECT_TRUE(p.persistent());
    p.setInt("x", 1);
    EXPECT_TRUE(fs::exists(folder + "/prefs.db"));
}

TEST(SqlitePreferences, ReplaceAllMakesExactlyTheGivenContent) {
    test::TempDir dir;
    SqlitePreferences p(dir.path());
    p.setInt("old", 1);
    p.setString("kept", "before");
    const Entries wanted = {{"kept", std::string("after")}, {"new", std::int32_t{9}}};
    ASSERT_TRUE(p.replaceAll(wanted));
    EXPECT_EQ(p.all(), (Entries{{"kept", std::string("after")}, {"new", std::int32_t{9}}}));
    ASSERT_TRUE(p.replaceAll({}));
    EXPECT_TRUE(p.all().empty());
}

// Databases that must be moved aside, each with a leftover write-ahead log.
TEST(SqlitePreferences, MovesABrokenDatabaseAsideAndStartsFresh) {
    struct Case {
        const char* name;
        std::function<void(const std::string& file)> make;
        bool logKept; // a log that SQLite never looked at is kept beside the copy
    };
    const Case cases[] = {
        {"text file", [](const std::string& f) { test::writeText(f, std::string(5000, 'x')); }, true},
        {"damaged header",
         [](const std::string& f) { test::writeText(f, std::string("SQLite format 3\0", 16) + std::string(4080, '\x7f')); }, true},
        {"foreign table",
         [](const std::string& f) { execFile(f, "CREATE TABLE prefs(name TEXT, number INTEGER)"); }, false},
        {"keys not unique", [](const std::string& f) { execFile(f, "CREATE TABLE prefs(key TEXT, value)"); }, false},
        {"damaged page",
         [](const std::string& f) {
             execFile(f, "PRAGMA page_size=1024; CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, value NOT NULL);"
                         "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i < 200) "
                         "INSERT INTO prefs SELECT 'key' || i, hex(randomblob(40)) FROM n;");
             auto bytes = test::readBytes(f);
             ASSERT_GT(bytes.size(), 4096u);
             for (std::size_t i = 2048; i < 3072; ++i) bytes[i] = 0xA5; // page 3
             test::writeBytes(f, bytes);
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempDir dir;
        const std::string file = dir.file("prefs.db");
        c.make(file);
        test::writeText(file + "-wal", "stale log");
        test::writeText(dir.file("expected-wal"), "stale log");
        const auto original = test::readBytes(file);

        LogCapture log;
        {
            SqlitePreferences p(dir.path());
            ASSERT_TRUE(p.persistent());
            EXPECT_TRUE(p.all().empty());
            p.setInt("coinCount", 5);
        }
        ASSERT_EQ(log.lines.size(), 1u);
        EXPECT_NE(log.lines[0].find("moved aside to prefs.db.broken-"), std::string::npos) << log.lines[0];
        EXPECT_EQ(log.lines[0].find('\n'), std::string::npos) << log.lines[0];

        const auto copies = brokenCopies(dir.path());
        ASSERT_GE(copies.size(), 1u);
        EXPECT_EQ(test::readBytes(dir.file(copies[0])), original);
        if (c.logKept) {
            // The database, its log, and the shared-memory index SQLite made for the log.
            ASSERT_NE(std::find(copies.begin(), copies.end(), copies[0] + "-wal"), copies.end());
            EXPECT_EQ(test::readBytes(dir.file(copies[0] + "-wal")), test::readBytes(dir.file("expected-wal")));
        }
        // The stale log must not sit beside the fresh database.
        if (fs::exists(file + "-wal")) {
            EXPECT_NE(test::readBytes(file + "-wal"), test::readBytes(dir.file("expected-wal")));
        }
        EXPECT_EQ(queryFile(file, "PRAGMA integrity_check"), "ok");

        SqlitePreferences again(dir.path());
        EXPECT_EQ(again.getInt("coinCount"), 5);
        EXPECT_EQ(brokenCopies(dir.path()), copies);
    }
}

TEST(SqlitePreferences, KeepsAHealthyDatabaseWithOtherTables) {
    test::TempDir dir;
    const std::string file = dir.file("prefs.db");
    execFile(file, "CREATE TABLE notes(x); CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, value NOT NULL);"
                   "INSERT INTO prefs VALUES('coinCount', 12);");
    LogCapture log;
    SqlitePreferences p(dir.path());
    EXPECT_EQ(p.getInt("coinCount"), 12);
    EXPECT_TRUE(log.lines.empty());
    EXPECT_TRUE(brokenCopies(dir.path()).empty());
}

TEST(SqlitePreferences, EmptyFileIsAFreshDatabase) {
    test::TempDir dir;
    test::writeText(dir.file("prefs.db"), "");
    LogCapture log;
    SqlitePreferences p(dir.path());
    p.setInt("a", 1);
    EXPECT_EQ(p.getInt("a"), 1);
    EXPECT_TRUE(log.lines.empty());
}

TEST(SqlitePreferences, UnusableFolderFallsBackToMemory) {
    test::TempDir dir;
    test::writeText(dir.file("plain"), "x");
    LogCapture log;
    SqlitePreferences p(dir.file("plain/data"));
    EXPECT_FALSE(p.persistent());
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find("kept in memory"), std::string::npos) << log.lines[0];
    p.setInt("coinCount", 4);
    p.setString("fish1", "OK");
    EXPECT_EQ(p.getInt("coinCount"), 4);
    EXPECT_EQ(p.getString("fish1"), "OK");
    EXPECT_EQ(p.all().size(), 2u);
}

// A child writes a stream of values and reports each completed write through a
// pipe; it is killed at random moments. Every reported write must survive.
TEST(SqlitePreferences, EveryCompletedWriteSurvivesAKill) {
    test::TempDir dir;
    std::mt19937 rng(99);
    std::set<std::int32_t> reported;
    std::int32_t base = 0;
    std::int32_t maxReported = -1;
    for (int round = 0; round < 15; ++round) {
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(fds[0]);
            SqlitePreferences p(dir.path());
            for (std::int32_t i = base;; ++i) {
                if (i % 2)
                    p.setInt("n" + std::to_string(i), i);
                else
                    p.setString("s" + std::to_string(i), "value " + std::to_string(i));
                p.setInt("last", i);
                if (::write(fds[1], &i, sizeof i) != sizeof i) ::_exit(1);
            }
        }
        ::close(fds[1]);
        std::int32_t maxSeen = base - 1;
        auto take = [&](int timeoutMs) {
            pollfd pfd{fds[0], POLLIN, 0};
            if (::poll(&pfd, 1, timeoutMs) <= 0) return false;
            std::int32_t i;
            const ssize_t n = ::read(fds[0], &i, sizeof i);
            if (n != static_cast<ssize_t>(sizeof i)) return false;
            reported.insert(i);
            maxSeen = std::max(maxSeen, i);
            maxReported = std::max(maxReported, i);
            return true;
        };
        const auto deadline = std::chrono::steady_clock::now() +
                              std::chrono::milliseconds(std::uniform_int_distribution<int>(1, 60)(rng));
        while (std::chrono::steady_clock::now() < deadline) take(1);
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself";
        while (take(0)) {
        }
        ::close(fds[0]);

        EXPECT_EQ(queryFile(dir.file("prefs.db"), "PRAGMA integrity_check"), "ok") << "round " << round;
        LogCapture log;
        SqlitePreferences p(dir.path());
        ASSERT_TRUE(p.persistent());
        EXPECT_TRUE(log.lines.empty()) << log.lines.front();
        for (std::int32_t i : reported) {
            if (i % 2)
                ASSERT_EQ(p.getInt("n" + std::to_string(i)), i) << "round " << round;
            else
                ASSERT_EQ(p.getString("s" + std::to_string(i)), "value " + std::to_string(i)) << "round " << round;
        }
        if (!reported.empty()) {
            // The write in flight at the kill may or may not have landed.
            EXPECT_GE(p.getInt("last"), maxReported);
            EXPECT_LE(p.getInt("last"), maxSeen + 1);
        }
        base = maxSeen + 2;
    }
    EXPECT_GT(reported.size(), 15u) << "the writer hardly ran";
}

} // namespace
} // namespace ld
