// The grown-ups' "start again" and "bring back": a copy kept before the wipe, the wipe
// itself, and the copy made the progress again exactly, for the database and for a
// store in memory.
#include "progress/ProgressCopy.h"

#include "progress/HiddenObjectsFile.h"
#include "progress/SqlitePreferences.h"

#include "TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>

namespace ld {
namespace {

namespace fs = std::filesystem;
using Entries = std::vector<std::pair<std::string, PreferencesStore::Value>>;

// The file status is compared along with the names, so a missing file and a file with an empty
// list do not pass as the same state.
struct Saved {
    Entries prefs;
    HiddenObjectsRead::Status fileStatus;
    std::vector<std::string> hidden;
    bool operator==(const Saved&) const = default;
};

Saved saved(const PreferencesStore& store, const std::string& folder) {
    const HiddenObjectsRead r = HiddenObjectsFile::read(folder);
    return {store.all(), r.status, r.names};
}

// Each key written here is progress, GameCharacter included, and must be gone after a reset. The
// settings are left to the tests, which store them separately. The names are not in sorted order,
// so a copy that sorted them would be noticed.
void playSomeGame(PreferencesStore& store, const std::string& folder) {
    store.setInt("GameCharacter", 1);
    store.setInt("coinCount", 42);
    store.setString("fish3", "OK");
    store.setInt("fishCount_GamePlay1", 1);
    store.setInt("objectCount_GamePlay2", 2);
    store.setInt("GamePlay1", 1);
    store.setString("aquarium_shell_item", "1.5,-2,0");
    ASSERT_TRUE(HiddenObjectsFile::write(folder, {"hidden_7", "hidden_0"}));
}

// The folder passed to open matters to the database alone. The memory store ignores it, though its
// hidden-objects file still lives in that folder.
struct StoreKind {
    const char* name;
    std::function<std::unique_ptr<PreferencesStore>(const std::string&)> open;
};

const StoreKind kStores[] = {
    {"database", [](const std::string& f) { return std::make_unique<SqlitePreferences>(f); }},
    {"memory", [](const std::string&) { return std::make_unique<MemoryPreferences>(); }},
};

TEST(ProgressCopy, ResetKeepsTheSettingsAndBringingBackRestoresTheProgressExactly) {
    for (const StoreKind& kind : kStores) {
        SCOPED_TRACE(kind.name);
        test::TempDir dir;
        auto store = kind.open(dir.path());
        store->setInt("Music", 0);
        store->setString("GameLanguage", "tr");
        playSomeGame(*store, dir.path());
        const Saved before = saved(*store, dir.path());

        ASSERT_TRUE(ProgressCopy::resetProgress(dir.path(), *store));
        EXPECT_TRUE(ProgressCopy::exists(dir.path()));
        // Entries compare in sequence, so they stand here in the order all() gives them.
        const Entries settingsOnly{{"GameLanguage", std::string("tr")}, {"Music", 0}};
        EXPECT_EQ(store->all(), settingsOnly);
        EXPECT_EQ(HiddenObjectsFile::read(dir.path()).status, HiddenObjectsRead::Status::Missing);

        // The child plays again meanwhile; bringing back puts the old game in its place.
        store->setInt("coinCount", 3);
        store->setString("fish9", "OK");
        ASSERT_TRUE(HiddenObjectsFile::write(dir.path(), {"hidden_12"}));
        // The coins, the fish and the list of the game played meanwhile must all go: coinCount
        // returns from 3 to 42 and fish9 disappears.
        ASSERT_TRUE(ProgressCopy::bringBack(dir.path(), *store));
        EXPECT_EQ(saved(*store, dir.path()), before);
        // name is a plain C string, so it is compared through std::string rather than by address.
        if (kind.name == std::string("database")) {
            // The open store is destroyed first, so the second one has to find the values on disk.
            store.reset();
            const SqlitePreferences reopened(dir.path());
            EXPECT_EQ(saved(reopened, dir.path()), before) << "what was brought back outlives a restart";
        }
    }
}

TEST(ProgressCopy, BringingBackLeavesTheGrownUpsCurrentSettings) {
    test::TempDir dir;
    MemoryPreferences store;
    store.setInt("PlayTimeLimit", 15);
    playSomeGame(store, dir.path());
    ASSERT_TRUE(ProgressCopy::resetProgress(dir.path(), store));
    // The limit was 15 when the copy was made, and Sound was not stored at all. Both are changed
    // after the reset, and these later values must win over the copy.
    store.setInt("PlayTimeLimit", 60);
    store.setInt("Sound", 0);
    ASSERT_TRUE(ProgressCopy::bringBack(dir.path(), store));
    EXPECT_EQ(store.getInt("PlayTimeLimit"), 60);
    EXPECT_EQ(store.getInt("Sound"), 0);
    EXPECT_TRUE(store.hasKey("Sound"));
    EXPECT_EQ(store.getInt("coinCount"), 42);
}

TEST(ProgressCopy, ASecondResetOfAnEmptyGameKeepsTheCopy) {
    test::TempDir dir;
    MemoryPreferences store;
    playSomeGame(store, dir.path());
    const Saved before = saved(store, dir.path());
    ASSERT_TRUE(ProgressCopy::resetProgress(dir.path(), store));
    // By now the store and the file hold no progress. Writing a fresh copy here would replace the
    // good one with an empty one, and bringing back would then restore nothing.
    ASSERT_TRUE(ProgressCopy::resetProgress(dir.path(), store));
    ASSERT_TRUE(ProgressCopy::bringBack(dir.path(), store));
    EXPECT_EQ(saved(store, dir.path()), before);
}

TEST(ProgressCopy, NothingIsWipedWhenTheCopyCannotBeWritten) {
    test::TempDir dir;
    SqlitePreferences store(dir.path());
    playSomeGame(store, dir.path());
    const Saved before = saved(store, dir.path());
    // The temporary file's name is taken by a folder, so the copy cannot be written.
    fs::create_directory(dir.file(std::string(ProgressCopy::kFileName) + ".tmp"));
    std::string why;
    EXPECT_FALSE(ProgressCopy::resetProgress(dir.path(), store, &why));
    EXPECT_FALSE(why.empty());
    // The copy has to be complete before the wipe begins. When it fails, both the preferences and
    // the hidden-objects file are as they were, and no half-made copy counts as existing.
    EXPECT_EQ(saved(store, dir.path()), before);
    EXPECT_FALSE(ProgressCopy::exists(dir.path()));
}

TEST(ProgressCopy, AMissingOrDamagedCopyBringsNothingBack) {
    // In turn: no copy at all, an empty file, a count that is text, a hidden object outside the
    // known range, and text that is not JSON.
    const char* copies[] = {nullptr, "", "{\"prefs\": {\"coinCount\": \"many\"}}",
                            "{\"prefs\": {}, \"hiddenObjects\": [\"hidden_99\"]}", "not json"};
    for (const char* copy : copies) {
        SCOPED_TRACE(copy ? copy : "no copy");
        test::TempDir dir;
        SqlitePreferences store(dir.path());
        playSomeGame(store, dir.path());
        if (copy) test::writeText(dir.file(std::string(ProgressCopy::kFileName)), copy);
        const Saved before = saved(store, dir.path());
        // exists() looks at the content as well as the name. A damaged copy counts as none, the
        // same answer as for a missing file.
        EXPECT_FALSE(ProgressCopy::exists(dir.path()));
        std::string why;
        EXPECT_FALSE(ProgressCopy::bringBack(dir.path(), store, &why));
        EXPECT_FALSE(why.empty());
        EXPECT_EQ(saved(store, dir.path()), before);
    }
}

// The end record is a single byte, so cutting one byte off leaves both names readable. The reset
// copies those names, and bringing back writes a whole file, which is why the status turns to Ok.
TEST(ProgressCopy, ADamagedHiddenObjectsFileIsKeptAsFarAsItReads) {
    test::TempDir dir;
    MemoryPreferences store;
    store.setInt("coinCount", 5);
    std::vector<std::uint8_t> bytes = HiddenObjectsFile::encode({"hidden_1", "hidden_2"});
    bytes.resize(bytes.size() - 1); // the end record is lost
    test::writeBytes(HiddenObjectsFile::path(dir.path()), bytes);
    ASSERT_TRUE(ProgressCopy::resetProgress(dir.path(), store));
    ASSERT_TRUE(ProgressCopy::bringBack(dir.path(), store));
    const HiddenObjectsRead back = HiddenObjectsFile::read(dir.path());
    ASSERT_EQ(back.status, HiddenObjectsRead::Status::Ok);
    EXPECT_EQ(back.names, (std::vector<std::string>{"hidden_1", "hidden_2"}));
}

} // namespace
} // namespace ld
