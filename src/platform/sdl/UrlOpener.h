// Opening web addresses with the desktop's opener (xdg-open). Only http and https
// addresses are handed over, and never through a shell: the address is one argument of
// the opener, so nothing in it can change what is run.
#pragma once

#include <string>
#include <string_view>
#include <sys/types.h>
#include <vector>

namespace ld {

// True for "http://" or "https://" (scheme in any case) followed by a host, with no
// spaces or control characters anywhere.
bool isOpenableUrl(std::string_view url);
// isOpenableUrl, writing a debug log line for an address it refuses.
bool acceptUrl(std::string_view url);

class UrlOpener {
public:
    // Starts the opener for a valid address and returns true at once; refuses anything
    // else with a debug log line. Also false when the opener cannot be started.
    bool open(const std::string& url);
    // Collects openers that have finished, without waiting; call once per frame.
    void reap();
    // Openers started and not yet collected.
    size_t running() const { return children_.size(); }

private:
    std::vector<pid_t> children_;
};

} // namespace ld
