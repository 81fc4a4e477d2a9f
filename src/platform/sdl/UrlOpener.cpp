/*
 * Hands web addresses to xdg-open in child processes and keeps their pids until they are
 * collected. open() checks the address, forks and records the child; reap() forgets those that
 * have ended, and open() runs it first so that finished ones do not pile up.
 */
#include "platform/sdl/UrlOpener.h"

#include "core/Http.h"
#include "core/Log.h"

#include <cerrno>
#include <cstdio>
#include <sys/wait.h>
#include <unistd.h>

namespace ld {

bool isOpenableUrl(std::string_view url) { return isHttpUrl(url); }

bool acceptUrl(std::string_view url) {
    if (isOpenableUrl(url)) return true;
    debugLog("openUrl refused: " + printableUrl(url));
    return false;
}

bool UrlOpener::open(const std::string& url) {
    reap();
    if (!acceptUrl(url)) return false;
    // Everything the child needs is ready before the fork: it only calls exec and _exit.
    const char* argv[] = {"xdg-open", url.c_str(), nullptr};
    const pid_t pid = fork();
    if (pid < 0) {
        debugLog("openUrl: cannot start xdg-open");
        return false;
    }
    if (pid == 0) {
        execvp(argv[0], const_cast<char* const*>(argv));
        // Reached only if exec failed, after which open() has still returned true in the parent.
        // _exit skips the exit handlers and stdio buffers copied from the parent.
        _exit(127);
    }
    children_.push_back(pid);
    return true;
}

void UrlOpener::reap() {
    for (size_t i = 0; i < children_.size();) {
        int status = 0;
        const pid_t r = waitpid(children_[i], &status, WNOHANG);
        if (r == children_[i] || (r < 0 && errno == ECHILD)) {
            // The last pid fills the gap and i stays put, so the moved one is checked next.
            children_[i] = children_.back();
            children_.pop_back();
        } else {
            ++i;
        }
    }
}

} // namespace ld
