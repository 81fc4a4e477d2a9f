/*
 * Exercises printing progress as JSON and restoring it from such a document, on real folders
 * holding a database and a hidden-objects file. Helpers run either call and collect its exit code
 * and streams, while folderContent takes a byte snapshot that shows whether a folder was touched.
 * Code 0 means complete success and 2 a document that was refused. Code 1 stands for reading or
 * writing that failed in part or in whole, and for a folder in use by a game. A dump with code 1
 * can still print what it could read.
 */
#include "progress/ProgressDump.h"

#include "progress/DataFolderLock.h"
#include "progress/HiddenObjectsFile.h"
#include "progress/SqlitePreferences.h"

#include "ChildProcess.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <sqlite3.h>

#include <filesystem>
#include <map>
#include <sstream>

#include <sys/stat.h>

namespace ld {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

// out stays empty for a restore, which writes to the error stream alone.
struct Outcome {
    int code;
    std::string out, err;
};

Outcome dumpRun(const std::string& dataDir) {
    std::ostringstream out, err;
    const int code = dumpProgress(dataDir, out, err);
    return {code, out.str(), err.str()};
}

std::string dump(const std::string& dataDir) {
    const Outcome r = dumpRun(dataDir);
    // EXPECT is used because ASSERT cannot stand in a function that returns a value. A failed dump
    // is reported and the caller goes on with whatever was printed.
    EXPECT_EQ(r.code, 0) << r.err;
    return r.out;
}

Outcome restoreRun(const std::string& dataDir, const std::string& jsonPath) {
    std::ostringstream err;
    const int code = restoreProgress(dataDir, jsonPath, err);
    return {code, {}, err.str()};
}

// Everything in a folder, name by name, to show that nothing changed.
std::map<std::string, std::vector<std::uint8_t>> folderContent(const std::string& folder) {
    std::map<std::string, std::vector<std::uint8_t>> out;
    // A folder that cannot be opened gives an empty map instead of an exception.
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(folder, ec)) {
        const std::string name = e.path().filename().string();
        // Subfolders are recorded by name with no bytes and are not entered, so a change inside
        // one would go unseen.
        out[name] = e.is_regular_file() ? test::readBytes(e.path().string()) : std::vector<std::uint8_t>{};
    }
    return out;
}

// Plain SQLite builds the file here, so a test can set up a state that SqlitePreferences is not
// involved in creating.
void execFile(const std::string& file, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

// A game's progress: every key is one the game uses, in its range.
void fillProgress(const std::string& dataDir) {
    // The store is closed when this function returns, so callers start from a folder that no one
    // has open.
    SqlitePreferences p(dataDir);
    p.setInt("GameCharacter", 1);
    p.setInt("coinCount", 250);
    p.setInt("GamePlay1", 1);
    p.setInt("fishCount_GamePlay1", 6);
    p.setString("fish3", "OK");
    p.setString("aquarium_hidden_2_item", "-2.5,1E-05,0");
    // The names are out of sorted order on purpose of the checks below: a dump must keep the order
    // of the file.
    ASSERT_TRUE(HiddenObjectsFile::write(dataDir, {"hidden_2", "hidden_0", "hidden_13"}));
}

TEST(ProgressDump, PrintsPreferencesAndHiddenObjects) {
    test::TempDir dir;
    fillProgress(dir.path());
    // Whatever the store holds is shown as it is, also keys the game does not know.
    {
        // The inner block closes this store before the dump reads the folder.
        SqlitePreferences p(dir.path());
        p.setInt("min", INT32_MIN);
        p.setString("quote\"and\\slash", "line\nbreak");
    }
    const Json doc = Json::parse(dump(dir.path()));
    EXPECT_EQ(doc["prefs"]["GameCharacter"], 1);
    EXPECT_EQ(doc["prefs"]["coinCount"], 250);
    EXPECT_EQ(doc["prefs"]["fish3"], "OK");
    EXPECT_EQ(doc["prefs"]["min"], INT32_MIN);
    EXPECT_EQ(doc["prefs"]["quote\"and\\slash"], "line\nbreak");
    // Six entries come from fillProgress and two from the block above.
    EXPECT_EQ(doc["prefs"].size(), 8u);
    EXPECT_EQ(doc["hiddenObjects"], Json::array({"hidden_2", "hidden_0", "hidden_13"}));
    EXPECT_FALSE(doc.contains("hiddenObjectsError"));
}

TEST(ProgressDump, FreshInstallationHasNothingAndIsNotCreated) {
    test::TempDir dir;
    const Json doc = Json::parse(dump(dir.file("new")));
    // A missing file is shown as null, which keeps it apart from a file with an empty list.
    EXPECT_EQ(doc, Json::parse(R"({"prefs": {}, "hiddenObjects": null})"));
    EXPECT_FALSE(fs::exists(dir.file("new")));
}

// A look at the progress changes nothing, whatever state the folder is in,
// and says with exit code 1 when something could not be read.
TEST(ProgressDump, ChangesNothingInTheFolder) {
    // make builds the state inside an empty folder, code is the expected exit code, and check
    // looks at the printed document, which must be valid JSON even when the code is 1.
    struct Case {
        const char* name;
        std::function<void(const std::string& folder)> make;
        int code;
        std::function<void(const Json& doc)> check;
    };
    const Case cases[] = {
        {"a damaged database",
         [](const std::string& f) { test::writeText(f + "/prefs.db", std::string(5000, 'x')); }, 1,
         [](const Json& doc) { EXPECT_TRUE(doc["prefs"].empty()); }},
        {"a database missing its end",
         [](const std::string& f) {
             fillProgress(f);
             auto bytes = test::readBytes(f + "/prefs.db");
             // The file loses its tail but the coin count can still be read. It is printed, and
             // code 1 says that the database was not whole.
             bytes.resize(bytes.size() - 288);
             test::writeBytes(f + "/prefs.db", bytes);
         },
         1, [](const Json& doc) { EXPECT_EQ(doc["prefs"]["coinCount"], 250); }},
        {"the newest change only in the write-ahead log",
         [](const std::string& f) {
             fillProgress(f);
             // A separate process is needed, because closing the store in the normal way could
             // move the log into the database. The child ends without running destructors, so the
             // 251 stays in the log while the main file still has 250.
             const auto r = test::inChild([&] {
                 auto* p = new SqlitePreferences(f); // never closed: the process dies with it open
                 p->setInt("coinCount", 251);
                 ::_exit(9);
                 return std::string();
             });
             // No value comes back when the child exits early. Together with the check for the log
             // file this proves that the wanted state was really reached.
             ASSERT_FALSE(r.has_value());
             ASSERT_TRUE(fs::exists(f + "/prefs.db-wal"));
         },
         0, [](const Json& doc) { EXPECT_EQ(doc["prefs"]["coinCount"], 251); }},
        {"a hidden-objects file missing its last byte",
         [](const std::string& f) {
             fillProgress(f);
             auto bytes = HiddenObjectsFile::encode({"hidden_0", "hidden_1", "hidden_2", "hidden_3"});
             // The names are complete without the last byte, so all four are printed, together
             // with an error entry and code 1.
             bytes.pop_back();
             test::writeBytes(f + "/hiddenObjects.list", bytes);
         },
         1,
         [](const Json& doc) {
             EXPECT_EQ(doc["hiddenObjects"], Json::array({"hidden_0", "hidden_1", "hidden_2", "hidden_3"}));
             EXPECT_TRUE(doc.contains("hiddenObjectsError"));
         }},
        {"a salvage cut short",
         [](const std::string& f) {
             // There is no prefs.db in this folder, just the salvage file. The dump has to take
             // the count of 17 from it without finishing or renaming anything.
             execFile(f + "/prefs.db.salvage", "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, value NOT NULL);"
                                               "INSERT INTO prefs VALUES('coinCount', 17)");
         },
         0, [](const Json& doc) { EXPECT_EQ(doc["prefs"]["coinCount"], 17); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempDir dir;
        c.make(dir.path());
        // Taken after make and compared right after the dump, so a new, renamed or altered file
        // shows up, including side files of the database.
        const auto before = folderContent(dir.path());
        const Outcome r = dumpRun(dir.path());
        EXPECT_EQ(r.code, c.code) << r.err;
        EXPECT_EQ(folderContent(dir.path()), before);
        c.check(Json::parse(r.out));
        if (c.code != 0) {
            ASSERT_FALSE(r.err.empty());
            // The first newline must be the last character, which means exactly one line.
            EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
        }
    }
}

TEST(ProgressDump, UnreadableDatabaseIsAFailureNotAnEmptyGame) {
    // Root can read a file whatever its mode, so the test needs a child process that gives those
    // rights up.
    if (!test::permissionsCanApply()) GTEST_SKIP() << "this machine cannot drop root rights";
    test::TempDir dir;
    fillProgress(dir.path());
    ::chmod(dir.path().c_str(), 0755);
    ::chmod(dir.file("prefs.db").c_str(), 0);
    // The folder stays open to other users and the database alone has mode 0, so the refusal comes
    // from that file. The child hands its result back as text, since checks made inside it would
    // not count in this process.
    const auto seen = test::inChild(
        [&] {
            const Outcome r = dumpRun(dir.path());
            return std::to_string(r.code) + " " + r.err;
        },
        test::subjectToPermissions);
    ASSERT_TRUE(seen.has_value());
    // The space is part of the comparison, so a code such as 10 would not pass for 1.
    EXPECT_EQ(seen->substr(0, 2), "1 ") << *seen;
    EXPECT_NE(seen->find("Permission denied"), std::string::npos) << *seen;
}

TEST(ProgressDump, RestoreOfADumpGivesTheSameProgress) {
    test::TempDir from, to;
    fillProgress(from.path());
    const std::string text = dump(from.path());
    const std::string saved = from.file("progress.json");
    test::writeText(saved, text);

    // The target has progress of its own that must be replaced, not merged.
    {
        SqlitePreferences p(to.path());
        p.setInt("coinCount", 3);
        // The dump has no fish9, so this entry would survive if the restore merged.
        p.setString("fish9", "OK");
    }
    ASSERT_TRUE(HiddenObjectsFile::write(to.path(), {"hidden_20"}));

    const Outcome r = restoreRun(to.path(), saved);
    ASSERT_EQ(r.code, 0) << r.err;
    // Equal text covers every preference and the list. The byte comparison after it adds that the
    // rewritten file has the same encoding as the first one.
    EXPECT_EQ(dump(to.path()), text);
    EXPECT_EQ(test::readBytes(to.file("hiddenObjects.list")), test::readBytes(from.file("hiddenObjects.list")));
}

TEST(ProgressDump, RestoreWithoutHiddenObjectsRemovesTheFile) {
    // A null list and a list that is left out mean the same: no hidden-objects file afterwards.
    for (const char* doc : {R"({"prefs": {"coinCount": 1}, "hiddenObjects": null})", R"({"prefs": {"coinCount": 1}})"}) {
        test::TempDir dir;
        ASSERT_TRUE(HiddenObjectsFile::write(dir.path(), {"hidden_1"}));
        test::writeText(dir.file("in.json"), doc);
        const Outcome r = restoreRun(dir.path(), dir.file("in.json"));
        ASSERT_EQ(r.code, 0) << doc << r.err;
        EXPECT_FALSE(fs::exists(dir.file("hiddenObjects.list"))) << doc;
        EXPECT_EQ(SqlitePreferences(dir.path()).getInt("coinCount"), 1);
    }
}

// A file that cannot be read is not a file that does not exist: whatever a
// restore makes of the list, the bytes that may still be rescued stay.
TEST(ProgressDump, RestoreKeepsAnUnreadableHiddenObjectsFileAside) {
    // One document asks for the file to be removed and the other for a new list, and the damaged
    // bytes must survive both.
    for (const char* doc : {R"({"prefs": {}, "hiddenObjects": null})", R"({"prefs": {}, "hiddenObjects": ["hidden_5"]})"}) {
        SCOPED_TRACE(doc);
        test::TempDir dir;
        auto bytes = HiddenObjectsFile::encode({"hidden_0", "hidden_1", "hidden_2", "hidden_3"});
        bytes.pop_back();
        test::writeBytes(dir.file("hiddenObjects.list"), bytes);
        test::writeText(dir.file("in.json"), doc);
        const Outcome r = restoreRun(dir.path(), dir.file("in.json"));
        ASSERT_EQ(r.code, 0) << r.err;
        int kept = 0;
        for (const auto& [name, content] : folderContent(dir.path())) {
            // rfind with position 0 tests for a prefix. What follows the prefix is left open, so
            // the test depends on there being one such file and on its bytes, not on its full
            // name.
            if (name.rfind("hiddenObjects.list.broken-", 0) != 0) continue;
            ++kept;
            EXPECT_EQ(content, bytes);
        }
        EXPECT_EQ(kept, 1);
    }
}

// Dumping a damaged hidden-objects file and restoring the dump must not lose
// the file: the dump says it could not read it, and the restore refuses that.
TEST(ProgressDump, DumpThenRestoreOfADamagedHiddenObjectsFileKeepsTheFile) {
    test::TempDir dir;
    fillProgress(dir.path());
    auto bytes = HiddenObjectsFile::encode({"hidden_0", "hidden_1", "hidden_2", "hidden_3"});
    bytes.pop_back();
    test::writeBytes(dir.file("hiddenObjects.list"), bytes);
    const Outcome d = dumpRun(dir.path());
    // Code 1 with usable output is what makes this case matter: the text can be saved and given to
    // a restore like any other dump.
    ASSERT_EQ(d.code, 1);
    test::writeText(dir.file("dump.json"), d.out);
    const auto before = folderContent(dir.path());
    const Outcome r = restoreRun(dir.path(), dir.file("dump.json"));
    // The error entry alone makes the document unacceptable. Had the restore taken the four names
    // as the full list, the damaged file would have been replaced.
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.err.find("hiddenObjectsError"), std::string::npos) << r.err;
    EXPECT_EQ(folderContent(dir.path()), before);
}

TEST(ProgressDump, RestoreAcceptsEveryFormTheGameWrites) {
    test::TempDir dir;
    // Several values sit on the edge of their range, such as 1000000 coins, 10 fish, 3 objects and
    // a count of 0, so a limit drawn one too tight fails here.
    test::writeText(dir.file("in.json"), R"({"prefs": {
        "GameCharacter": 1, "Music": 0, "Sound": 1, "StorySeen": 1,
        "coinCount": 1000000, "fishCount_GamePlay4": 10, "objectCount_GamePlay2": 3, "fishCount_GamePlay1": 0,
        "GamePlay3": 1, "GamePlay2_Mini": 1, "fish41": "OK",
        "aquarium_starfish_bought": 1, "aquarium_hidden_4_item": "-2.5,1E-05,0",
        "GameLanguage": "tr", "PlayTimeLimit": 60, "PlayTimeUsed": 3600, "PlayTimeOver": 1},
      "hiddenObjects": ["hidden_23", "hidden_0"]})");
    const Outcome r = restoreRun(dir.path(), dir.file("in.json"));
    ASSERT_EQ(r.code, 0) << r.err;
    SqlitePreferences p(dir.path());
    // One for each key in the document, so none was dropped quietly.
    EXPECT_EQ(p.all().size(), 17u);
    EXPECT_EQ(p.getString("GameLanguage"), "tr");
    EXPECT_EQ(p.getInt("coinCount"), 1000000);
    EXPECT_EQ(p.getString("aquarium_hidden_4_item"), "-2.5,1E-05,0");
    EXPECT_EQ(HiddenObjectsFile::read(dir.path()).names, (std::vector<std::string>{"hidden_23", "hidden_0"}));
}

// Every refusal: exit code 2, one short line that names no value, nothing changed.
TEST(ProgressDump, RefusedDocumentsChangeNothing) {
    // The run of one letter makes a leaked value easy to find in the message further down.
    const std::string longValue(40000, 'v');
    // Nesting this deep would exhaust the stack of a reader that calls itself once for each
    // bracket.
    std::string deep(100000, '[');
    deep += std::string(100000, ']');
    // The value alone fills the size limit, so the text around it pushes the document over.
    const std::string oversize = R"({"prefs": {"fish1": ")" + std::string(kMaxDocumentBytes, 'x') + "\"}}";
    // Many rows go one step past an accepted value: 11 fish, 4 objects, 1000001 coins, a limit of
    // 61, hidden_24. Others have the right number in the wrong type, like 1.0 or "5" for coins, or
    // repeat a key, where keeping either value would be a guess. Near the end come documents with
    // a valid part beside a wrong one, which must not be applied by halves.
    const std::string documents[] = {
        "",
        "{",
        "[]",
        "null",
        deep,
        R"({"prefs": )" + deep + "}",
        oversize,
        R"({"hiddenObjects": []})",
        R"({"prefs": []})",
        R"({"prefs": {"coinCount": 1.5}})",
        R"({"prefs": {"coinCount": 1.0}})",
        R"({"prefs": {"coinCount": true}})",
        R"({"prefs": {"coinCount": null}})",
        R"({"prefs": {"coinCount": "5"}})",
        R"({"prefs": {"fishCount_GamePlay1": 2147483647}})",
        R"({"prefs": {"fishCount_GamePlay1": 11}})",
        R"({"prefs": {"fishCount_GamePlay1": -1}})",
        R"({"prefs": {"objectCount_GamePlay3": 4}})",
        R"({"prefs": {"coinCount": 1000001}})",
        R"({"prefs": {"coinCount": 18446744073709551615}})",
        R"({"prefs": {"coinCount": 1e7777}})",
        "{\"prefs\": {\"" + std::string(88, '\x7f') + "fish1\": \"OK\"}}", // printed six bytes a character
        "{\"prefs\": {\"" + std::string(40, 'a') +
            [] {
                std::string s;
                // Thirty of these take 120 bytes in the key but 360 when printed as escapes,
                // already more than the 300 allowed for the whole message. Shortening by the key's
                // own length would not be enough.
                for (int i = 0; i < 30; ++i) s += "\xf0\x9f\x90\xa0"; // a tropical fish, twelve bytes printed
                return s;
            }() +
            "\": 1}}",
        R"({"prefs": {"coinCount": -1e400, "aquarium_x_item": "*,2"}})",
        R"({"prefs": {"GameCharacter": 2}})",
        R"({"prefs": {"Music": -1}})",
        R"({"prefs": {"GamePlay1": 2}})",
        R"({"prefs": {"GamePlay5": 1}})",
        R"({"prefs": {"fishCount_GamePlay9": 1}})",
        R"({"prefs": {"fish3": "ok"}})",
        R"({"prefs": {"fish3": 1}})",
        R"({"prefs": {"fish3": ")" + longValue + "\"}}",
        R"({"prefs": {"aquarium_x_item": "1,2"}})",
        R"({"prefs": {"aquarium_x_item": "1,2,nan"}})",
        R"({"prefs": {"aquarium_x_bought": 3}})",
        R"({"prefs": {"GameLanguage": "fr"}})",
        R"({"prefs": {"GameLanguage": 1}})",
        R"({"prefs": {"PlayTimeLimit": 61}})",
        R"({"prefs": {"PlayTimeUsed": -5}})",
        R"({"prefs": {"PlayTimeOver": 2}})",
        R"({"prefs": {"GameLanguage": "TR"}})",
        R"({"prefs": {"min": -2147483648}})",
        R"({"prefs": {"coinCount": 1, "coinCount": 2}})",
        R"({"prefs": {"coinCount": 1}, "prefs": {"coinCount": 2}})",
        R"({"prefs": {}, "hiddenObjects": "hidden_1"})",
        R"({"prefs": {}, "hiddenObjects": [1]})",
        R"({"prefs": {}, "hiddenObjects": ["hidden_1", "fish2"]})",
        R"({"prefs": {}, "hiddenObjects": ["hidden_07"]})",
        R"({"prefs": {}, "hiddenObjects": ["hidden_24"]})",
        R"({"prefs": {}, "hiddenObjects": ["hidden_1", "hidden_1"]})",
        R"({"prefs": {}, "hiddenObjects": [null]})",
        R"({"prefs": {}, "hiddenObjects": null, "hiddenObjectsError": "truncated at byte 210"})",
        R"({"prefs": {}, "hiddenobjects": []})",
        R"({"prefs": {"fish1": "OK", "GameCharacter": 0.5}, "hiddenObjects": ["hidden_3"]})",
        "{\"prefs\": {\"fish1\": \"\xff\"}}",
        R"({"prefs": {}} trailing)",
    };
    // The documents live in a folder of their own, so writing them does not disturb the snapshot
    // of the data folder.
    test::TempDir dir, docs;
    fillProgress(dir.path());
    const std::string before = dump(dir.path());
    const auto folderBefore = folderContent(dir.path());
    for (const std::string& doc : documents) {
        // Some documents are far too long to print in full when a check fails.
        SCOPED_TRACE(doc.substr(0, 80));
        test::writeText(docs.file("in.json"), doc);
        const Outcome r = restoreRun(dir.path(), docs.file("in.json"));
        EXPECT_EQ(r.code, 2);
        ASSERT_FALSE(r.err.empty());
        EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
        EXPECT_LT(r.err.size(), 300u) << r.err.substr(0, 300);
        // Eight letters in a row are enough to show that part of the value was repeated in the
        // message.
        EXPECT_EQ(r.err.find("vvvvvvvv"), std::string::npos);
        // Compared after each document, so a change is reported with the document that caused it.
        EXPECT_EQ(folderContent(dir.path()), folderBefore);
    }
    EXPECT_EQ(dump(dir.path()), before);
}

TEST(ProgressDump, RefusalsNameTheKey) {
    test::TempDir dir;
    // The second row puts a character printed as twelve bytes behind 55 letters. It does not fit,
    // so it is left out whole and the dots follow the last letter; half of its escape pair would
    // break the expected text.
    const std::pair<std::string, std::string> cases[] = {
        {R"({"prefs": {"fishCount_GamePlay1": 2147483647}})",
         "\"fishCount_GamePlay1\" must be a whole number from 0 to 10"},
        // A long key is cut where no escape is split, not even the pair of one character.
        {"{\"prefs\": {\"" + std::string(55, 'k') + "\xf0\x9f\x90\xa0\": 1}}",
         "\"" + std::string(55, 'k') + "...\" is"},
        {R"({"prefs": {"coinCount": 5, "coinCount": 6}})", "\"coinCount\" is given twice"},
        {R"({"prefs": {"nonsense": 5}})", "\"nonsense\" is not one the game uses"},
    };
    for (const auto& [doc, expected] : cases) {
        test::writeText(dir.file("in.json"), doc);
        // The data folder does not exist at this point. The check after the loop shows that a
        // refused document does not lead to its creation.
        const Outcome r = restoreRun(dir.file("data"), dir.file("in.json"));
        EXPECT_NE(r.err.find(expected), std::string::npos) << r.err;
    }
    EXPECT_FALSE(fs::exists(dir.file("data")));
}

TEST(ProgressDump, RefusalTouchesNotEvenABrokenDatabase) {
    test::TempDir dir;
    test::writeText(dir.file("prefs.db"), "garbage that a game start would move aside");
    test::writeText(dir.file("in.json"), R"({"prefs": {"coinCount": 1.5}})");
    // The document is judged before the database is opened. Opening it first would move the
    // garbage aside even though nothing gets restored.
    EXPECT_EQ(restoreRun(dir.path(), dir.file("in.json")).code, 2);
    EXPECT_EQ(restoreRun(dir.path(), dir.file("missing.json")).code, 2);
    // Just prefs.db and in.json may be there, so nothing was moved, added or removed.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 2);
}

TEST(ProgressDump, FailedFileWritePutsThePreferencesBack) {
    test::TempDir dir;
    fillProgress(dir.path());
    // The hidden-objects file cannot be replaced: its name is taken by a folder with content.
    fs::remove(dir.file("hiddenObjects.list"));
    // A folder that holds something can be neither overwritten by a rename nor removed like a
    // file, so the write fails for root too.
    fs::create_directories(dir.file("hiddenObjects.list/inside"));
    // Read-only access lets the test look without changing the folder between the steps.
    const auto prefsBefore = SqlitePreferences(dir.path(), SqlitePreferences::Access::ReadOnly).all();

    test::writeText(dir.file("in.json"), R"({"prefs": {"coinCount": 1}, "hiddenObjects": ["hidden_1"]})");
    const Outcome r = restoreRun(dir.path(), dir.file("in.json"));
    // The document itself is fine, so this is code 1 and not 2. The new coin count may already
    // have been stored when the list fails, which is why the preferences have to be put back for
    // the two parts to stay in step.
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("put back"), std::string::npos) << r.err;
    EXPECT_EQ(SqlitePreferences(dir.path(), SqlitePreferences::Access::ReadOnly).all(), prefsBefore);
    // A failed write must also clear away its temporary file.
    for (const auto& [name, content] : folderContent(dir.path()))
        EXPECT_FALSE(HiddenObjectsFile::isTemporaryName(name)) << name;
}

// While a game runs on the folder, neither a dump nor a restore goes ahead.
TEST(ProgressDump, RefusesWhileAGameRuns) {
    test::TempDir dir, docs;
    fillProgress(dir.path());
    // This dump has to come before the lock, which would turn it away.
    const std::string before = dump(dir.path());
    test::writeText(docs.file("in.json"), R"({"prefs": {"coinCount": 1}})");
    {
        // Stands in for a running game. The lock is released at the end of the block, so the last
        // dump can go ahead.
        const DataFolderLock game(dir.path(), DataFolderLock::Mode::Exclusive);
        // Without the lock really held, the refusals below would prove nothing.
        ASSERT_EQ(game.status(), DataFolderLock::Status::Held);
        const Outcome d = dumpRun(dir.path());
        EXPECT_EQ(d.code, 1);
        EXPECT_NE(d.err.find("already using the data folder"), std::string::npos) << d.err;
        // The document is valid and would set the coins to 1, so the lock is the sole reason for
        // the refusal, and the code is 1 rather than 2.
        const Outcome r = restoreRun(dir.path(), docs.file("in.json"));
        EXPECT_EQ(r.code, 1);
        EXPECT_NE(r.err.find("already using the data folder"), std::string::npos) << r.err;
    }
    // The coins are still 250, so the refused restore wrote nothing.
    EXPECT_EQ(dump(dir.path()), before);
}

} // namespace
} // namespace ld
