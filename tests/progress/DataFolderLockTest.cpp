#include "progress/DataFolderLock.h"

#include "ChildProcess.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <optional>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace ld {
namespace {

namespace fs = std::filesystem;
using Mode = DataFolderLock::Mode;
using Status = DataFolderLock::Status;

// Which lock a second taker gets while a first one holds its lock.
TEST(DataFolderLock, OneGameOrManyLooks) {
    struct Case {
        Mode first, second;
        Status expected;
    };
    const Case cases[] = {
        {Mode::Exclusive, Mode::Exclusive, Status::Busy},
        {Mode::Exclusive, Mode::Shared, Status::Busy},
        {Mode::Shared, Mode::Exclusive, Status::Busy},
        {Mode::Shared, Mode::Shared, Status::Held},
    };
    for (const Case& c : cases) {
        test::TempDir dir;
        { const DataFolderLock create(dir.path(), Mode::Exclusive); }
        std::optional<DataFolderLock> first(std::in_place, dir.path(), c.first);
        ASSERT_EQ(first->status(), Status::Held);
        {
            const DataFolderLock second(dir.path(), c.second);
            EXPECT_EQ(second.status(), c.expected);
            if (c.expected == Status::Busy) {
                EXPECT_NE(second.problem().find("already using the data folder " + dir.path()), std::string::npos)
                    << second.problem();
            }
        }
        first.reset();
        EXPECT_EQ(DataFolderLock(dir.path(), c.second).status(), Status::Held) << "the lock outlived its holder";
    }
}

// However a game ends, even by SIGKILL, the next one gets in; the message of
// a game turned away names the one that holds the folder.
TEST(DataFolderLock, GoesWithTheProcessThatHeldIt) {
    test::TempDir dir;
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t game = ::fork();
    ASSERT_GE(game, 0);
    if (game == 0) {
        const DataFolderLock lock(dir.path(), Mode::Exclusive);
        const char held = lock.status() == Status::Held ? 'y' : 'n';
        if (::write(ready[1], &held, 1) != 1) ::_exit(1);
        for (;;) ::pause();
    }
    char held = 0;
    ASSERT_EQ(::read(ready[0], &held, 1), 1);
    ASSERT_EQ(held, 'y');
    {
        const DataFolderLock second(dir.path(), Mode::Exclusive);
        EXPECT_TRUE(second.busy());
        EXPECT_NE(second.problem().find("(process " + std::to_string(game) + ")"), std::string::npos)
            << second.problem();
    }
    ::kill(game, SIGKILL);
    ::waitpid(game, nullptr, 0);
    ::close(ready[0]);
    ::close(ready[1]);
    EXPECT_EQ(DataFolderLock(dir.path(), Mode::Exclusive).status(), Status::Held);
}

// A look creates nothing; a game creates what it needs.
TEST(DataFolderLock, OnlyAGameCreatesTheFolderAndTheFile) {
    test::TempDir dir;
    const std::string folder = dir.file("new/data");
    const DataFolderLock look(folder, Mode::Shared);
    EXPECT_EQ(look.status(), Status::Unavailable);
    EXPECT_FALSE(fs::exists(dir.file("new")));
    const DataFolderLock game(folder, Mode::Exclusive);
    EXPECT_EQ(game.status(), Status::Held);
    EXPECT_TRUE(fs::exists(folder + "/littlediver.lock"));
}

// In a read-only folder a lock file that exists still keeps a second game
// out; without one there is nothing to lock, and a game goes on.
TEST(DataFolderLock, ReadOnlyFolder) {
    if (!test::permissionsCanApply()) GTEST_SKIP() << "this machine cannot drop root rights";
    test::TempDir withFile, withoutFile;
    { const DataFolderLock create(withFile.path(), Mode::Exclusive); }
    for (const auto* d : {&withFile, &withoutFile}) ::chmod(d->path().c_str(), 0555);
    const auto seen = test::inChild(
        [&] {
            const DataFolderLock first(withFile.path(), Mode::Exclusive);
            const DataFolderLock second(withFile.path(), Mode::Exclusive);
            const DataFolderLock none(withoutFile.path(), Mode::Exclusive);
            auto name = [](Status s) {
                return s == Status::Held ? std::string("held") : s == Status::Busy ? "busy" : "unavailable";
            };
            return name(first.status()) + " " + name(second.status()) + " " + name(none.status());
        },
        test::subjectToPermissions);
    for (const auto* d : {&withFile, &withoutFile}) ::chmod(d->path().c_str(), 0700);
    ASSERT_TRUE(seen.has_value());
    EXPECT_EQ(*seen, "held busy unavailable");
}

} // namespace
} // namespace ld
