/*
 * Turns SIGTERM and SIGINT into a flag that raised() polls, for as long as a StopSignal object
 * lives.
 */
#include "platform/sdl/StopSignal.h"

namespace ld {

namespace {
volatile std::sig_atomic_t gStopRequested = 0;

extern "C" void onStopSignal(int) { gStopRequested = 1; }
} // namespace

StopSignal::StopSignal() {
    // Cleared before the handlers go in, so a signal that arrives during setup is kept.
    gStopRequested = 0;
    struct sigaction sa {};
    sa.sa_handler = onStopSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &sa, &oldTerm_);
    sigaction(SIGINT, &sa, &oldInt_);
}

StopSignal::~StopSignal() {
    sigaction(SIGTERM, &oldTerm_, nullptr);
    sigaction(SIGINT, &oldInt_, nullptr);
}

bool StopSignal::raised() { return gStopRequested != 0; }

} // namespace ld
