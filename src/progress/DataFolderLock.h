// One game per data folder. Two games on one folder each count from what they
// read at start, and the last write wins: finds of the other are lost for good
// (a fish found once never counts again). So a game, and a restore, holds an
// exclusive lock on "littlediver.lock" in the folder for as long as it runs;
// a look at the progress holds a shared one, so it never sees a game halfway.
//
// The lock is an advisory lock of the operating system on the open file: it
// goes with the process however that ends, even by SIGKILL, so a stale lock
// file never keeps a game out. The file itself stays; it holds the process id
// of the last game, for the message that a second game prints.
//
//   DataFolderLock lock(folder, DataFolderLock::Mode::Exclusive);
//   if (lock.busy()) { print lock.problem(); exit 1; }
//
// A lock that cannot be taken for another reason (a read-only folder without
// the file, too many open files) does not stop the caller: there is nothing
// then that a second game could take from this one's writes.
#pragma once

#include <string>

namespace ld {

class DataFolderLock {
public:
    enum class Mode {
        Exclusive, // a game or a restore; creates the folder and the file when missing
        Shared,    // a look that changes nothing; never creates anything
    };
    enum class Status {
        Held,        // this object holds the lock until it is destroyed
        Busy,        // another process holds it
        Unavailable, // no lock could be taken for another reason (see problem())
    };

    DataFolderLock(const std::string& dataFolder, Mode mode);
    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

    Status status() const { return status_; }
    bool busy() const { return status_ == Status::Busy; }
    // One line when not Held: for Busy, "another game is using the data folder
    // <folder> (process N)"; for Unavailable, why no lock was taken.
    const std::string& problem() const { return problem_; }

    static constexpr const char* kFileName = "littlediver.lock";

private:
    int fd_ = -1;
    Status status_ = Status::Unavailable;
    std::string problem_;
};

} // namespace ld
