// Runs a piece of a test in a child process: for limits that must not reach
// the test runner (open files), and for file permissions, which root ignores.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include <fcntl.h>
#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

namespace ld::test {

// The user that a child becomes when the tests run as root.
inline constexpr uid_t kNobody = 65534;

// Runs `body` in a child and returns the text it returned, or nullopt when the
// child died or `prepare` (run in the child first) returned false.
inline std::optional<std::string> inChild(const std::function<std::string()>& body,
                                          const std::function<bool()>& prepare = {}) {
    int fds[2];
    if (::pipe(fds) != 0) return std::nullopt;
    const pid_t child = ::fork();
    if (child < 0) return std::nullopt;
    if (child == 0) {
        ::close(fds[0]);
        if (prepare && !prepare()) ::_exit(3);
        const std::string result = body();
        for (std::size_t done = 0; done < result.size();) {
            const ssize_t n = ::write(fds[1], result.data() + done, result.size() - done);
            if (n <= 0) ::_exit(4);
            done += static_cast<std::size_t>(n);
        }
        ::_exit(0);
    }
    ::close(fds[1]);
    std::string text;
    char buffer[4096];
    for (ssize_t n; (n = ::read(fds[0], buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<std::size_t>(n));
    ::close(fds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
    return text;
}

// For `prepare`: file permissions apply from here on. Root gives up its rights
// and becomes nobody; anyone else is subject to them already.
inline bool subjectToPermissions() {
    if (::geteuid() != 0) return true;
    return ::setgroups(0, nullptr) == 0 && ::setgid(kNobody) == 0 && ::setuid(kNobody) == 0 && ::geteuid() != 0;
}

// Whether a child can be made subject to permissions here (a container may
// refuse root the change of user).
inline bool permissionsCanApply() {
    return inChild([] { return std::string("ok"); }, subjectToPermissions).value_or("") == "ok";
}

} // namespace ld::test
