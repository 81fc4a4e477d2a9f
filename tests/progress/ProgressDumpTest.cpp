#include "progress/ProgressDump.h"

#include "progress/HiddenObjectsFile.h"
#include "progress/SqlitePreferences.h"

#include "TempDir.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <sstream>

namespace ld {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

std::string dump(const std::string& dataDir) {
    std::ostringstream out, err;
    EXPECT_EQ(dumpProgress(dataDir, out, err), 0) << err.str();
    return out.str();
}

void fillProgress(const std::string& dataDir) {
    SqlitePreferences p(dataDir);
    p.setInt("GameCharacter", 1);
    p.setInt("coinCount", 250);
    p.setInt("GamePlay1", 1);
    p.setString("fish3", "OK");
    p.setString("aquarium_hidden_2_item", "-2.5,1E-05,0");
    p.setInt("min", INT32_MIN);
    p.setString("quote\"and\\slash", "line\nbreak");
    ASSERT_TRUE(HiddenObjectsFile::write(dataDir, {"hidden_2", "hidden_0", "hidden_13"}));
}

TEST(ProgressDump, PrintsPreferencesAndHiddenObjects) {
    test::TempDir dir;
    fillProgress(dir.path());
    const Json doc = Json::parse(dump(dir.path()));
    EXPECT_EQ(doc["prefs"]["GameCharacter"], 1);
    EXPECT_EQ(doc["prefs"]["coinCount"], 250);
    EXPECT_EQ(doc["prefs"]["fish3"], "OK");
    EXPECT_EQ(doc["prefs"]["min"], INT32_MIN);
    EXPECT_EQ(doc["prefs"]["quote\"and\\slash"], "line\nbreak");
    EXPECT_EQ(doc["prefs"].size(), 7u);
    EXPECT_EQ(doc["hiddenObjects"], Json::array({"hidden_2", "hidden_0", "hidden_13"}));
    EXPECT_FALSE(doc.contains("hiddenObjectsError"));
}

TEST(ProgressDump, FreshInstallationHasNothing) {
    test::TempDir dir;
    const Json doc = Json::parse(dump(dir.file("new")));
    EXPECT_EQ(doc, Json::parse(R"({"prefs": {}, "hiddenObjects": null})"));
}

TEST(ProgressDump, UnreadableHiddenObjectsFileIsNullWithAReason) {
    const std::pair<const char*, std::vector<std::uint8_t>> cases[] = {
        {"garbage", {'n', 'o', 'p', 'e'}},
        {"not hidden objects", HiddenObjectsFile::encode({"hidden_1", "fish2"})},
        {"truncated", [] {
             auto b = HiddenObjectsFile::encode({"hidden_1"});
             b.resize(b.size() - 3);
             return b;
         }()},
    };
    for (const auto& [name, bytes] : cases) {
        test::TempDir dir;
        test::writeBytes(dir.file("hiddenObjects.list"), bytes);
        const Json doc = Json::parse(dump(dir.path()));
        EXPECT_TRUE(doc["hiddenObjects"].is_null()) << name;
        ASSERT_TRUE(doc.contains("hiddenObjectsError")) << name;
        const std::string reason = doc["hiddenObjectsError"];
        EXPECT_FALSE(reason.empty()) << name;
        EXPECT_EQ(reason.find('\n'), std::string::npos) << name;
    }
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
        p.setString("fish9", "OK");
    }
    ASSERT_TRUE(HiddenObjectsFile::write(to.path(), {"hidden_20"}));

    std::ostringstream err;
    ASSERT_EQ(restoreProgress(to.path(), saved, err), 0) << err.str();
    EXPECT_EQ(dump(to.path()), text);
    EXPECT_EQ(test::readBytes(to.file("hiddenObjects.list")), test::readBytes(from.file("hiddenObjects.list")));
}

TEST(ProgressDump, RestoreWithoutHiddenObjectsRemovesTheFile) {
    for (const char* doc : {R"({"prefs": {"coinCount": 1}, "hiddenObjects": null})",
                            R"({"prefs": {"coinCount": 1}})",
                            R"({"prefs": {"coinCount": 1}, "hiddenObjects": null, "hiddenObjectsError": "x"})"}) {
        test::TempDir dir;
        ASSERT_TRUE(HiddenObjectsFile::write(dir.path(), {"hidden_1"}));
        test::writeText(dir.file("in.json"), doc);
        std::ostringstream err;
        ASSERT_EQ(restoreProgress(dir.path(), dir.file("in.json"), err), 0) << doc << err.str();
        EXPECT_FALSE(fs::exists(dir.file("hiddenObjects.list"))) << doc;
        EXPECT_EQ(SqlitePreferences(dir.path()).getInt("coinCount"), 1);
    }
}

TEST(ProgressDump, RestoreAcceptsTheFullIntegerRangeAndAnEmptyList) {
    test::TempDir dir;
    test::writeText(dir.file("in.json"),
                    R"({"prefs": {"lo": -2147483648, "hi": 2147483647, "s": ""}, "hiddenObjects": []})");
    std::ostringstream err;
    ASSERT_EQ(restoreProgress(dir.path(), dir.file("in.json"), err), 0) << err.str();
    SqlitePreferences p(dir.path());
    EXPECT_EQ(p.getInt("lo"), INT32_MIN);
    EXPECT_EQ(p.getInt("hi"), INT32_MAX);
    EXPECT_TRUE(p.hasKey("s"));
    const auto read = HiddenObjectsFile::read(dir.path());
    ASSERT_EQ(read.status, HiddenObjectsRead::Status::Ok);
    EXPECT_TRUE(read.names.empty());
}

TEST(ProgressDump, RefusedDocumentsChangeNothing) {
    const char* documents[] = {
        "",
        "{",
        "[]",
        "null",
        R"({"hiddenObjects": []})",
        R"({"prefs": []})",
        R"({"prefs": {"a": 1.5}})",
        R"({"prefs": {"a": 1.0}})",
        R"({"prefs": {"a": true}})",
        R"({"prefs": {"a": null}})",
        R"({"prefs": {"a": {}}})",
        R"({"prefs": {"a": [1]}})",
        R"({"prefs": {"a": 2147483648}})",
        R"({"prefs": {"a": -2147483649}})",
        R"({"prefs": {"a": 18446744073709551615}})",
        R"({"prefs": {}, "hiddenObjects": "hidden_1"})",
        R"({"prefs": {}, "hiddenObjects": [1]})",
        R"({"prefs": {}, "hiddenObjects": ["hidden_1", "fish2"]})",
        R"({"prefs": {}, "hiddenObjects": ["hidden_07"]})",
        R"({"prefs": {}, "hiddenObjects": ["hidden_1", "hidden_1"]})",
        R"({"prefs": {}, "hiddenObjects": [null]})",
        R"({"prefs": {}, "hiddenobjects": []})",
        R"({"prefs": {"ok": 1, "bad": 0.5}, "hiddenObjects": ["hidden_3"]})",
        "{\"prefs\": {\"a\": \"\xff\"}}",
        R"({"prefs": {}} trailing)",
    };
    for (const char* doc : documents) {
        SCOPED_TRACE(doc);
        test::TempDir dir;
        fillProgress(dir.path());
        const std::string before = dump(dir.path());
        const auto fileBefore = test::readBytes(dir.file("hiddenObjects.list"));
        test::writeText(dir.file("in.json"), doc);

        std::ostringstream err;
        EXPECT_EQ(restoreProgress(dir.path(), dir.file("in.json"), err), 2);
        const std::string message = err.str();
        ASSERT_FALSE(message.empty());
        EXPECT_EQ(message.find('\n'), message.size() - 1) << message;
        EXPECT_EQ(dump(dir.path()), before);
        EXPECT_EQ(test::readBytes(dir.file("hiddenObjects.list")), fileBefore);
    }
}

TEST(ProgressDump, RefusalTouchesNotEvenABrokenDatabase) {
    test::TempDir dir;
    test::writeText(dir.file("prefs.db"), "garbage that a game start would move aside");
    test::writeText(dir.file("in.json"), R"({"prefs": {"a": 1.5}})");
    std::ostringstream err;
    EXPECT_EQ(restoreProgress(dir.path(), dir.file("in.json"), err), 2);
    EXPECT_EQ(restoreProgress(dir.path(), dir.file("missing.json"), err), 2);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 2);
}

TEST(ProgressDump, FailedFileWritePutsThePreferencesBack) {
    test::TempDir dir;
    fillProgress(dir.path());
    // The hidden-objects file cannot be replaced: its name is taken by a folder with content.
    fs::remove(dir.file("hiddenObjects.list"));
    fs::create_directories(dir.file("hiddenObjects.list/inside"));
    const std::string beforePrefs = Json::parse(dump(dir.path()))["prefs"].dump();

    test::writeText(dir.file("in.json"), R"({"prefs": {"coinCount": 1}, "hiddenObjects": ["hidden_1"]})");
    std::ostringstream err;
    EXPECT_EQ(restoreProgress(dir.path(), dir.file("in.json"), err), 1);
    EXPECT_NE(err.str().find("put back"), std::string::npos) << err.str();
    EXPECT_EQ(Json::parse(dump(dir.path()))["prefs"].dump(), beforePrefs);
}

} // namespace
} // namespace ld
