// The process's CPU time, which the benchmarks report instead of wall time so that other
// work on a shared machine does not count against a frame.
#pragma once

#include <ctime>

namespace ld::bench {

inline double cpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

} // namespace ld::bench
