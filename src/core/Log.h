// The debug log: one line per message, exactly the text given, to stderr and, when
// a log file is set, to that file. Tests may capture the lines.
#pragma once

#include <functional>
#include <string>

namespace ld {

void debugLog(const std::string& text);

namespace logging {
// Also append every line to this file (empty: no file). Returns false if it cannot be opened.
bool setFile(const std::string& path);
// Whether lines go to stderr (on by default).
void setStderr(bool on);
// Receives every line as well; used by tests. Pass nullptr to remove.
void setSink(std::function<void(const std::string&)> sink);
} // namespace logging

} // namespace ld
