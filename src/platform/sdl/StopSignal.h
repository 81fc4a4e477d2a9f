// SIGTERM and SIGINT ask the program to end: the handler only sets a flag, which the
// platform's event pump reads at the start of the next frame. The flag is the one piece
// of process-wide state here, as a signal handler can reach nothing else.
#pragma once

#include <csignal>

namespace ld {

class StopSignal {
public:
    // Installs the handlers and clears the flag.
    StopSignal();
    // Puts back the handlers that were there before.
    ~StopSignal();
    StopSignal(const StopSignal&) = delete;
    StopSignal& operator=(const StopSignal&) = delete;

    // True once SIGTERM or SIGINT arrived since the handlers were installed.
    static bool raised();

private:
    struct sigaction oldTerm_ {};
    struct sigaction oldInt_ {};
};

} // namespace ld
