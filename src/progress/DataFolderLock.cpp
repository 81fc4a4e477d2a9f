/*
 * Takes an advisory flock on a file in the data folder and keeps it through the open descriptor.
 * The constructor opens the file, tries for the lock without waiting and records the outcome as a
 * status and a message; the destructor closes the descriptor, which lets the lock go. An exclusive
 * holder also writes its process id, which a refused opener reads for its message.
 */
#include "progress/DataFolderLock.h"

#include <cerrno>
#include <charconv>
#include <cstring>
#include <filesystem>
#include <system_error>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace ld {

namespace {

int lockFile(int fd, int operation) {
    int rc;
    do {
        // LOCK_NB makes a taken lock fail at once with EWOULDBLOCK; only an interrupting signal
        // leads to another try.
        rc = ::flock(fd, operation | LOCK_NB);
    } while (rc != 0 && errno == EINTR);
    return rc;
}

// The process id that the holder wrote, or 0.
long holderOf(int fd) {
    char text[32] = {};
    const ssize_t n = ::pread(fd, text, sizeof text - 1, 0);
    if (n <= 0) return 0;
    long pid = 0;
    const auto r = std::from_chars(text, text + n, pid);
    return r.ec == std::errc() && pid > 0 ? pid : 0;
}

} // namespace

DataFolderLock::DataFolderLock(const std::string& dataFolder, Mode mode) {
    const std::string file = dataFolder + "/" + kFileName;
    bool writable = false;
    if (mode == Mode::Exclusive) {
        std::error_code ec;
        std::filesystem::create_directories(dataFolder, ec);
        fd_ = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
        writable = fd_ >= 0;
        // A lock file that may only be read still locks.
        if (fd_ < 0 && (errno == EACCES || errno == EROFS || errno == EPERM))
            fd_ = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    } else {
        fd_ = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    }
    if (fd_ < 0) {
        problem_ = "cannot open " + file + ": " + std::strerror(errno);
        return;
    }

    if (lockFile(fd_, mode == Mode::Exclusive ? LOCK_EX : LOCK_SH) != 0) {
        if (errno == EWOULDBLOCK) {
            status_ = Status::Busy;
            const long pid = holderOf(fd_);
            problem_ = "a game is already using the data folder " + dataFolder +
                       (pid > 0 ? " (process " + std::to_string(pid) + ")" : std::string());
        } else {
            problem_ = "cannot lock " + file + ": " + std::strerror(errno);
        }
        ::close(fd_);
        fd_ = -1;
        return;
    }
    status_ = Status::Held;
    // Truncating must wait until the lock is held, or it would erase the id of a running holder.
    // It comes before the write because a shorter id would leave old digits behind: "99\n" over
    // "12345\n" reads "99\n45\n".
    if (writable && ::ftruncate(fd_, 0) == 0) {
        // Without it only the message of a second game misses the number.
        const std::string pid = std::to_string(static_cast<long>(::getpid())) + "\n";
        [[maybe_unused]] const ssize_t written = ::pwrite(fd_, pid.data(), pid.size(), 0);
    }
}

DataFolderLock::~DataFolderLock() {
    if (fd_ >= 0) ::close(fd_);
}

} // namespace ld
