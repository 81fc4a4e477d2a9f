#include "progress/PreferencesFile.h"
#include "progress/SqlitePreferences.h"

#include "core/Log.h"

#include "ChildProcess.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <chrono>
#include <cstring>
#include <iostream>
#include <climits>
#include <csignal>
#include <filesystem>
#include <algorithm>
#include <functional>
#include <map>
#include <random>
#include <set>

#include <poll.h>
#include <sys/resource.h>
#include <sys/stat.h>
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

// Reads are answered from memory, writes reach the file before they return.
TEST(SqlitePreferences, EveryWriteIsInTheFileAtOnceAndReadsNeedNoFile) {
    test::TempDir dir;
    SqlitePreferences p(dir.path());
    p.setInt("coinCount", 3);
    p.setString("fish2", "OK");
    EXPECT_EQ(queryFile(dir.file("prefs.db"), "SELECT value FROM prefs WHERE key = 'coinCount'"), "3");
    EXPECT_EQ(queryFile(dir.file("prefs.db"), "SELECT value FROM prefs WHERE key = 'fish2'"), "OK");

    // With the file changed under it, the store still answers what it holds:
    // it does not go back to the file to read.
    execFile(dir.file("prefs.db"), "UPDATE prefs SET value = 9 WHERE key = 'coinCount'");
    EXPECT_EQ(p.getInt("coinCount"), 3);
    EXPECT_TRUE(p.hasKey("fish2"));
    // Writing the value it holds again reaches the file only when the value changed.
    p.setInt("coinCount", 3);
    EXPECT_EQ(queryFile(dir.file("prefs.db"), "SELECT value FROM prefs WHERE key = 'coinCount'"), "9");
    p.setInt("coinCount", 4);
    EXPECT_EQ(queryFile(dir.file("prefs.db"), "SELECT value FROM prefs WHERE key = 'coinCount'"), "4");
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
    ASSERT_EQ(p.replaceAll(wanted), SqlitePreferences::Replaced::Done);
    EXPECT_EQ(p.all(), (Entries{{"kept", std::string("after")}, {"new", std::int32_t{9}}}));
    ASSERT_EQ(p.replaceAll({}), SqlitePreferences::Replaced::Done);
    EXPECT_TRUE(p.all().empty());
}

// 200 rows "key1" to "key200" holding "value-0001" and so on, on small pages.
void makeTwoHundredRows(const std::string& f) {
    execFile(f, "PRAGMA page_size=1024; CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, value NOT NULL);"
                "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i < 200) "
                "INSERT INTO prefs SELECT 'key' || i, printf('value-%04d', i) || hex(zeroblob(30)) FROM n;");
}

std::string valueOfRow(int i) {
    char text[16];
    std::snprintf(text, sizeof text, "value-%04d", i);
    return text + std::string(60, '0');
}

// Overwrites the page that holds `marker` with junk; returns false when no page holds it.
bool damagePageHolding(const std::string& f, const std::string& marker) {
    auto bytes = test::readBytes(f);
    const std::string text(bytes.begin(), bytes.end());
    const auto at = text.find(marker);
    if (at == std::string::npos) return false;
    const std::size_t page = at / 1024 * 1024;
    for (std::size_t i = page; i < page + 1024 && i < bytes.size(); ++i) bytes[i] = 0xA5;
    test::writeBytes(f, bytes);
    return true;
}

// Databases that SQLite reports as damaged or not ours, each with a leftover
// write-ahead log: the rows that still read go into a fresh database, the file
// is moved aside with its log, and one line says how many rows were kept.
TEST(SqlitePreferences, SalvagesADamagedDatabaseAndMovesItAside) {
    struct Case {
        const char* name;
        std::function<void(const std::string& file)> make;
        bool logKept; // a log that SQLite never looked at is kept beside the copy
        std::function<void(const Entries& salvaged)> check;
    };
    auto nothing = [](const Entries& salvaged) { EXPECT_TRUE(salvaged.empty()); };
    // Every salvaged row is a row of the file, with its value.
    auto fromTheFile = [](const Entries& salvaged) {
        for (const auto& [key, value] : salvaged) {
            ASSERT_EQ(key.rfind("key", 0), 0u) << key;
            EXPECT_EQ(value, PreferencesStore::Value(valueOfRow(std::stoi(key.substr(3))))) << key;
        }
    };
    const Case cases[] = {
        {"text file", [](const std::string& f) { test::writeText(f, std::string(5000, 'x')); }, true, nothing},
        {"damaged header",
         [](const std::string& f) { test::writeText(f, std::string("SQLite format 3\0", 16) + std::string(4080, '\x7f')); },
         true, nothing},
        {"foreign table", [](const std::string& f) { execFile(f, "CREATE TABLE prefs(name TEXT, number INTEGER)"); },
         false, nothing},
        {"keys not unique",
         [](const std::string& f) {
             execFile(f, "CREATE TABLE prefs(key TEXT, value); INSERT INTO prefs VALUES('coinCount', 1), ('fish1', "
                         "'OK'), ('coinCount', 2)");
         },
         false,
         [](const Entries& salvaged) {
             // The later row wins, as for anyone reading the table through.
             EXPECT_EQ(salvaged, (Entries{{"coinCount", std::int32_t{2}}, {"fish1", std::string("OK")}}));
         }},
        {"damaged index page",
         [](const std::string& f) {
             makeTwoHundredRows(f);
             auto bytes = test::readBytes(f);
             for (std::size_t i = 2048; i < 3072; ++i) bytes[i] = 0xA5; // page 3, the key index
             test::writeBytes(f, bytes);
         },
         true,
         [&](const Entries& salvaged) {
             fromTheFile(salvaged);
             EXPECT_EQ(salvaged.size(), 200u);
         }},
        {"damaged row page in the middle",
         [](const std::string& f) {
             makeTwoHundredRows(f);
             ASSERT_TRUE(damagePageHolding(f, "value-0100"));
         },
         true,
         [&](const Entries& salvaged) {
             fromTheFile(salvaged);
             // Rows on both sides of the bad page come back; the rows on it do not.
             std::set<std::string> keys;
             for (const auto& e : salvaged) keys.insert(e.first);
             EXPECT_TRUE(keys.count("key1") && keys.count("key90") && keys.count("key120") && keys.count("key200"));
             EXPECT_FALSE(keys.count("key100"));
             EXPECT_GT(salvaged.size(), 170u);
         }},
        {"missing its last 288 bytes",
         [](const std::string& f) {
             execFile(f, "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, value NOT NULL);"
                         "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i < 30) "
                         "INSERT INTO prefs SELECT 'fish' || i, 'OK' FROM n;");
             auto bytes = test::readBytes(f);
             bytes.resize(bytes.size() - 288);
             test::writeBytes(f, bytes);
         },
         true, [](const Entries& salvaged) { EXPECT_EQ(salvaged.size(), 30u); }},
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
        Entries salvaged;
        {
            SqlitePreferences p(dir.path());
            ASSERT_TRUE(p.persistent());
            salvaged = p.all();
            p.setInt("GameCharacter", 1);
        }
        ASSERT_EQ(log.lines.size(), 1u);
        EXPECT_NE(log.lines[0].find("moved aside to prefs.db.broken-"), std::string::npos) << log.lines[0];
        EXPECT_NE(log.lines[0].find(std::to_string(salvaged.size()) + " preferences that still read"),
                  std::string::npos)
            << log.lines[0];
        EXPECT_EQ(log.lines[0].find('\n'), std::string::npos) << log.lines[0];
        c.check(salvaged);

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
        EXPECT_FALSE(fs::exists(file + ".salvage"));

        SqlitePreferences again(dir.path());
        Entries expected = salvaged;
        expected.erase(std::remove_if(expected.begin(), expected.end(), [](auto& e) { return e.first == "GameCharacter"; }),
                       expected.end());
        expected.emplace_back("GameCharacter", std::int32_t{1});
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(again.all(), expected);
        EXPECT_EQ(brokenCopies(dir.path()), copies);
    }
}

// A start killed halfway through a salvage: once the damaged file has moved
// aside the fresh copy is complete and takes its name; before, it is unfinished.
TEST(SqlitePreferences, FinishesASalvageThatWasCutShort) {
    test::TempDir dir;
    const std::string file = dir.file("prefs.db");
    execFile(file + ".salvage", "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, value NOT NULL);"
                                "INSERT INTO prefs VALUES('coinCount', 17)");
    {
        SqlitePreferences p(dir.path());
        EXPECT_EQ(p.getInt("coinCount"), 17);
    }
    EXPECT_FALSE(fs::exists(file + ".salvage"));

    execFile(file + ".salvage", "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, value NOT NULL);"
                                "INSERT INTO prefs VALUES('coinCount', 99)");
    SqlitePreferences p(dir.path());
    EXPECT_EQ(p.getInt("coinCount"), 17);
    EXPECT_FALSE(fs::exists(file + ".salvage"));
}

// A damaged file (found by fuzzing) whose schema record claims some 67 MB: SQLite
// allocated all of it before it found the record's pages missing. Given as the
// stretches of the 580 bytes that are not zero.
std::vector<std::uint8_t> fileClaimingAHugeRecord() {
    const std::pair<std::size_t, const char*> stretches[] = {
        {0, "53514c69746520666f726d617420330002000101004020200000000100000002"},
        {43, "0100000004"},
        {59, "01"},
        {95, "01002e63010d0000000101cc0001cc"},
        {117, "fb"},
        {129, "636f696e43"},
        {310, "c8"},
        {326, "fa"},
        {392, "32010617171701457461626c657072656673707265"},
        {459, "fdffffffffffcdfe0617171701457461626c65707265667370726566730243524541544520544142"
              "4c45207072656673286b65792c2076616c290d"},
        {522, "02"},
        {573, "8a"},
    };
    std::vector<std::uint8_t> bytes(580, 0);
    for (const auto& [offset, hex] : stretches)
        for (std::size_t i = 0; hex[2 * i]; ++i)
            bytes[offset + i] = static_cast<std::uint8_t>(std::stoi(std::string(hex + 2 * i, 2), nullptr, 16));
    return bytes;
}

TEST(SqlitePreferences, ADamagedRecordSizeCostsNoMemory) {
    test::TempDir dir;
    test::writeBytes(dir.file("prefs.db"), fileClaimingAHugeRecord());
    sqlite3_memory_highwater(1);
    const PreferencesRead read = readPreferencesCopy(dir.file("prefs.db"));
    EXPECT_FALSE(read.complete);
    EXPECT_LT(sqlite3_memory_highwater(1), kSqliteHeapLimit);
    {
        SqlitePreferences prefs(dir.path());
        prefs.setInt("coinCount", 5);
        EXPECT_EQ(prefs.getInt("coinCount"), 5);
    }
    EXPECT_LT(sqlite3_memory_highwater(1), kSqliteHeapLimit);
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

// Everything in a folder, name by name, to show that nothing changed.
std::map<std::string, std::vector<std::uint8_t>> folderContent(const std::string& folder) {
    std::map<std::string, std::vector<std::uint8_t>> out;
    for (const auto& e : fs::directory_iterator(folder)) {
        const std::string name = e.path().filename().string();
        out[name] = e.is_regular_file() ? test::readBytes(e.path().string()) : std::vector<std::uint8_t>{};
    }
    return out;
}

void fillThreeRows(const std::string& folder) {
    SqlitePreferences p(folder);
    p.setInt("GameCharacter", 1);
    p.setInt("fishCount_GamePlay1", 6);
    p.setString("fish3", "OK");
}

std::string describe(const SqlitePreferences& p, const LogCapture& log) {
    std::string out = p.persistent() ? "persistent" : "in memory";
    for (const auto& [key, value] : p.all()) {
        out += " " + key + "=";
        out += std::holds_alternative<std::int32_t>(value) ? std::to_string(std::get<std::int32_t>(value))
                                                           : std::get<std::string>(value);
    }
    out += " | " + std::to_string(log.lines.size()) + " lines";
    for (const auto& l : log.lines) out += " | " + l;
    return out;
}

// Failures to open that say nothing about the file: it stays where it is,
// untouched, the game goes on with what it could read, and the next start,
// with the obstacle gone, uses the file as before.
TEST(SqlitePreferences, OpenFailuresLeaveTheFileWhereItIs) {
    struct Case {
        const char* name;
        std::function<void(const std::string& folder)> obstruct; // in the test process
        std::function<bool()> prepare;                           // in the child that opens the store
        const char* expected;                                    // what the child sees, up to the first log line
        bool needsPermissions = false;
    };
    const Case cases[] = {
        {"no file descriptor left", [](const std::string&) {},
         [] {
             // UndefinedBehaviorSanitizer needs a descriptor the first time it
             // checks a class: let it see the log's classes while it can.
             logging::setStderr(false);
             debugLog("");
             logging::setStderr(true);
             // Every descriptor from the lowest free one up is taken away.
             const int lowest = ::dup(0);
             ::close(lowest);
             const rlimit limit{static_cast<rlim_t>(lowest), static_cast<rlim_t>(lowest)};
             return ::setrlimit(RLIMIT_NOFILE, &limit) == 0;
         },
         "in memory | 1 lines"},
        {"a file its user may not read",
         [](const std::string& folder) {
             ::chmod(folder.c_str(), 0777); // the folder itself could be written
             ::chmod((folder + "/prefs.db").c_str(), 0);
         },
         test::subjectToPermissions, "in memory | 1 lines", true},
        {"the file locked by another program",
         [](const std::string&) {}, {},
         "in memory GameCharacter=1 fish3=OK fishCount_GamePlay1=6 | 1 lines"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.needsPermissions && !test::permissionsCanApply()) {
            std::cout << "skipped \"" << c.name << "\": this machine cannot drop root rights\n";
            continue;
        }
        test::TempDir dir;
        const std::string file = dir.file("prefs.db");
        fillThreeRows(dir.path());
        // A second program that holds the database in a rollback journal and
        // keeps it locked for writing: a reader must wait for it.
        sqlite3* holder = nullptr;
        if (std::string(c.name) == "the file locked by another program") {
            ASSERT_EQ(sqlite3_open(file.c_str(), &holder), SQLITE_OK);
            ASSERT_EQ(sqlite3_exec(holder, "PRAGMA journal_mode=DELETE; PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE;"
                                           "UPDATE prefs SET value = value",
                                   nullptr, nullptr, nullptr),
                      SQLITE_OK);
        }
        c.obstruct(dir.path());
        const auto before = folderContent(dir.path());

        const auto seen = test::inChild(
            [&] {
                LogCapture log;
                SqlitePreferences p(dir.path());
                std::string text = describe(p, log);
                p.setInt("GameCharacter", 0);
                return text + " || after a write: " + std::to_string(log.lines.size()) + " lines";
            },
            c.prepare);
        ASSERT_TRUE(seen.has_value());
        EXPECT_EQ(seen->substr(0, std::strlen(c.expected)), c.expected) << *seen;
        EXPECT_NE(seen->find("left as it is"), std::string::npos) << *seen;
        EXPECT_NE(seen->find("after a write: 2 lines"), std::string::npos) << *seen;
        EXPECT_EQ(folderContent(dir.path()), before);
        EXPECT_TRUE(brokenCopies(dir.path()).empty());

        if (holder) sqlite3_close(holder);
        ::chmod(file.c_str(), 0644);
        LogCapture log;
        SqlitePreferences next(dir.path());
        EXPECT_TRUE(next.persistent());
        EXPECT_EQ(next.getInt("fishCount_GamePlay1"), 6);
        EXPECT_TRUE(log.lines.empty());
    }
}

// A read-only folder, or a read-only file: the progress is read and shown,
// also what sits in a write-ahead log that a killed game left; each write
// that cannot be saved says so in one line.
TEST(SqlitePreferences, ReadOnlyProgressIsShownAndWritesSayTheyFail) {
    if (!test::permissionsCanApply()) GTEST_SKIP() << "this machine cannot drop root rights";
    struct Case {
        const char* name;
        bool folderReadOnly, fileReadOnly, killedWriter;
    };
    const Case cases[] = {
        {"read-only folder", true, false, false},
        {"read-only file", false, true, false},
        {"read-only folder after a killed game", true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempDir dir;
        fillThreeRows(dir.path());
        if (c.killedWriter) {
            // The last write only in the log: the game died before SQLite folded it into the file.
            const auto done = test::inChild([&] {
                auto* p = new SqlitePreferences(dir.path());
                p->setInt("coinCount", 41);
                ::_exit(9);
                return std::string();
            });
            ASSERT_FALSE(done.has_value()); // the child never returned a text
            ASSERT_TRUE(fs::exists(dir.file("prefs.db-wal")));
        }
        ::chmod(dir.path().c_str(), c.folderReadOnly ? 0555 : 0777);
        if (c.fileReadOnly) ::chmod(dir.file("prefs.db").c_str(), 0444);
        const auto before = folderContent(dir.path());

        const auto seen = test::inChild(
            [&] {
                LogCapture log;
                SqlitePreferences p(dir.path());
                std::string text = describe(p, log);
                p.setInt("GameCharacter", 0);
                p.setString("fish4", "OK");
                return text + " || after two writes: " + std::to_string(log.lines.size()) + " lines, " +
                       std::to_string(p.getInt("GameCharacter")) + " " + p.getString("fish4");
            },
            test::subjectToPermissions);
        ::chmod(dir.path().c_str(), 0700);
        ASSERT_TRUE(seen.has_value());
        const std::string shown = c.killedWriter
                                      ? "in memory GameCharacter=1 coinCount=41 fish3=OK fishCount_GamePlay1=6 | 1 lines"
                                      : "in memory GameCharacter=1 fish3=OK fishCount_GamePlay1=6 | 1 lines";
        EXPECT_EQ(seen->substr(0, shown.size()), shown) << *seen;
        // The run itself keeps what the child does, but it is not saved.
        EXPECT_NE(seen->find("after two writes: 3 lines, 0 OK"), std::string::npos) << *seen;
        EXPECT_EQ(folderContent(dir.path()), before);
    }
}

// A counter holding what the game could never have written reads within its
// range, so a level can still reach its goal and adding one cannot overflow.
TEST(SqlitePreferences, CountersStayWithinTheirRanges) {
    test::TempDir dir;
    execFile(dir.file("prefs.db"),
             "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, value NOT NULL);"
             "INSERT INTO prefs VALUES('fishCount_GamePlay1', 2147483647), ('objectCount_GamePlay2', -5),"
             "('coinCount', 2000000), ('Music', 5), ('fishCount_Elsewhere', 50), ('fishCount_GamePlay3', 7);");
    LogCapture log;
    SqlitePreferences p(dir.path());
    EXPECT_EQ(p.getInt("fishCount_GamePlay1"), 10);
    EXPECT_EQ(p.getInt("objectCount_GamePlay2"), 0);
    EXPECT_EQ(p.getInt("coinCount"), 1000000);
    EXPECT_EQ(p.getInt("fishCount_GamePlay3"), 7);
    // Not counters: the switches have their own rule for odd values, and other keys are not the game's.
    EXPECT_EQ(p.getInt("Music"), 5);
    EXPECT_EQ(p.getInt("fishCount_Elsewhere"), 50);
    EXPECT_EQ(log.lines.size(), 3u);

    p.setInt("fishCount_GamePlay3", 11);
    p.setInt("coinCount", -1);
    EXPECT_EQ(p.getInt("fishCount_GamePlay3"), 10);
    EXPECT_EQ(queryFile(dir.file("prefs.db"), "SELECT value FROM prefs WHERE key = 'fishCount_GamePlay3'"), "10");
    EXPECT_EQ(p.getInt("coinCount"), 0);
}

Entries rowsOf(const std::string& file) {
    SqlitePreferences p(fs::path(file).parent_path().string(), SqlitePreferences::Access::ReadOnly);
    return p.all();
}

TEST(SqlitePreferences, ReplaceAllWithAFileSwapsBothOrNeither) {
    test::TempDir dir;
    fillThreeRows(dir.path());
    test::writeText(dir.file("hiddenObjects.list"), "old");
    SqlitePreferences p(dir.path());
    const Entries old = p.all();
    const Entries wanted = {{"coinCount", std::int32_t{5}}};

    test::writeText(dir.file("hiddenObjects.list.AAAAAA"), "new");
    ASSERT_EQ(p.replaceAll(wanted, FileSwap{"hiddenObjects.list", "hiddenObjects.list.AAAAAA"}),
              SqlitePreferences::Replaced::Done);
    EXPECT_EQ(p.all(), wanted);
    EXPECT_EQ(rowsOf(dir.file("prefs.db")), wanted);
    EXPECT_EQ(test::readBytes(dir.file("hiddenObjects.list")), (std::vector<std::uint8_t>{'n', 'e', 'w'}));
    EXPECT_FALSE(fs::exists(dir.file("hiddenObjects.list.AAAAAA")));
    EXPECT_EQ(queryFile(dir.file("prefs.db"), "SELECT count(*) FROM pending_swap"), "0");

    ASSERT_EQ(p.replaceAll(old, FileSwap{"hiddenObjects.list", ""}), SqlitePreferences::Replaced::Done);
    EXPECT_FALSE(fs::exists(dir.file("hiddenObjects.list")));

    // A swap that cannot happen: the target is a folder with something in it.
    fs::create_directories(dir.file("hiddenObjects.list/inside"));
    test::writeText(dir.file("hiddenObjects.list.BBBBBB"), "new");
    std::string why;
    EXPECT_EQ(p.replaceAll(wanted, FileSwap{"hiddenObjects.list", "hiddenObjects.list.BBBBBB"}, &why),
              SqlitePreferences::Replaced::PutBack);
    EXPECT_FALSE(why.empty());
    EXPECT_EQ(p.all(), old);
    EXPECT_EQ(rowsOf(dir.file("prefs.db")), old);
    EXPECT_FALSE(fs::exists(dir.file("hiddenObjects.list.BBBBBB")));

    // Names that leave the folder, or that are not a temporary of the target, change nothing.
    const FileSwap refused[] = {{"../hiddenObjects.list", ""}, {"hiddenObjects.list", "prefs.db"}, {"", ""},
                                {"hiddenObjects.list", "../hiddenObjects.list.CCCCCC"}};
    for (const FileSwap& bad : refused) {
        EXPECT_EQ(p.replaceAll(wanted, bad), SqlitePreferences::Replaced::Unchanged) << bad.target << " " << bad.temporary;
        EXPECT_EQ(rowsOf(dir.file("prefs.db")), old);
    }
    EXPECT_TRUE(fs::exists(dir.file("prefs.db")));
}

// The states in which a killed restore can leave the folder, made as it
// would leave them: the next start finishes the swap, or puts the old
// preferences back when the swap cannot be finished.
TEST(SqlitePreferences, NextStartFinishesOrUndoesAnInterruptedRestore) {
    struct Case {
        const char* name;
        const char* record; // the values of the swap's record
        std::function<void(const std::string& folder)> files;
        std::int32_t coins;     // what the store reads afterwards
        const char* listAfter;  // hiddenObjects.list afterwards; null: absent; "": a folder
    };
    auto write = [](const std::string& folder, const char* name, const char* text) {
        test::writeText(folder + "/" + name, text);
    };
    const Case cases[] = {
        {"killed before the rename", "('hiddenObjects.list', 'hiddenObjects.list.Zz9Zz9')",
         [&](const std::string& f) {
             write(f, "hiddenObjects.list", "old");
             write(f, "hiddenObjects.list.Zz9Zz9", "new");
         },
         5, "new"},
        {"killed after the rename", "('hiddenObjects.list', 'hiddenObjects.list.Zz9Zz9')",
         [&](const std::string& f) { write(f, "hiddenObjects.list", "new"); }, 5, "new"},
        {"killed before the removal", "('hiddenObjects.list', '')",
         [&](const std::string& f) { write(f, "hiddenObjects.list", "old"); }, 5, nullptr},
        {"a rename that cannot be done", "('hiddenObjects.list', 'hiddenObjects.list.Zz9Zz9')",
         [&](const std::string& f) {
             fs::create_directories(f + "/hiddenObjects.list/inside");
             write(f, "hiddenObjects.list.Zz9Zz9", "new");
         },
         1, ""},
        {"a record that points outside the folder", "('../elsewhere', '')",
         [&](const std::string& f) { write(f, "hiddenObjects.list", "old"); }, 1, "old"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempDir outer;
        const std::string folder = outer.file("data");
        fs::create_directories(folder);
        test::writeText(outer.file("elsewhere"), "not ours");
        // What the restore commits: the new preferences, the record, and the old preferences for an undo.
        execFile(folder + "/prefs.db",
                 (std::string("CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, value NOT NULL);"
                              "CREATE TABLE pending_swap(target TEXT NOT NULL, temporary TEXT NOT NULL);"
                              "CREATE TABLE pending_undo(key TEXT PRIMARY KEY NOT NULL, value NOT NULL);"
                              "INSERT INTO prefs VALUES('coinCount', 5);"
                              "INSERT INTO pending_undo VALUES('coinCount', 1);"
                              "INSERT INTO pending_swap VALUES ") +
                  c.record + ";")
                     .c_str());
        c.files(folder);

        LogCapture log;
        {
            SqlitePreferences p(folder);
            EXPECT_EQ(p.getInt("coinCount"), c.coins);
            EXPECT_EQ(p.all().size(), 1u);
        }
        EXPECT_EQ(log.lines.size(), 1u);
        const std::string list = folder + "/hiddenObjects.list";
        if (!c.listAfter) EXPECT_FALSE(fs::exists(list));
        else if (!*c.listAfter) EXPECT_TRUE(fs::is_directory(list));
        else EXPECT_EQ(test::readBytes(list), std::vector<std::uint8_t>(c.listAfter, c.listAfter + 3));
        EXPECT_FALSE(fs::exists(folder + "/hiddenObjects.list.Zz9Zz9"));
        EXPECT_TRUE(fs::exists(outer.file("elsewhere")));
        EXPECT_EQ(queryFile(folder + "/prefs.db", "SELECT count(*) FROM pending_swap"), "0");
        EXPECT_EQ(queryFile(folder + "/prefs.db", "SELECT count(*) FROM pending_undo"), "0");

        // Done once: the next start has nothing to finish.
        LogCapture again;
        EXPECT_EQ(SqlitePreferences(folder).getInt("coinCount"), c.coins);
        EXPECT_TRUE(again.lines.empty());
    }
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
