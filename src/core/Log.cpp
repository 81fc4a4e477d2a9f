/*
 * Sends each message to up to three outputs, stderr, a file and a callback, whose settings live in
 * one shared state that the logging functions change.
 */
#include "core/Log.h"

#include <cstdio>
#include <fstream>
#include <iostream>

namespace ld {

namespace {
struct LogState {
    std::ofstream file;
    bool toStderr = true;
    std::function<void(const std::string&)> sink;
};
LogState& state() {
    static LogState s;
    return s;
}
} // namespace

void debugLog(const std::string& text) {
    auto& s = state();
    if (s.toStderr) std::cerr << text << '\n';
    if (s.file.is_open()) {
        s.file << text << '\n';
        // Flushed per line so that the file keeps the latest messages if the process crashes.
        s.file.flush();
    }
    if (s.sink) s.sink(text);
}

namespace logging {
bool setFile(const std::string& path) {
    auto& s = state();
    // Opening a stream that is already open fails, so the old file is closed first.
    if (s.file.is_open()) s.file.close();
    if (path.empty()) return true;
    s.file.open(path, std::ios::out | std::ios::trunc);
    return s.file.is_open();
}
void setStderr(bool on) { state().toStderr = on; }
void setSink(std::function<void(const std::string&)> sink) { state().sink = std::move(sink); }
} // namespace logging

} // namespace ld
