// The debug log's lines of one test, kept instead of printed.
#pragma once

#include "core/Log.h"

#include <algorithm>
#include <string>
#include <vector>

namespace ld::test {

class LogCapture {
public:
    LogCapture() {
        logging::setStderr(false);
        logging::setSink([this](const std::string& l) { lines.push_back(l); });
    }
    ~LogCapture() {
        // The sink holds this object's address, so it is taken out before the lines go.
        logging::setSink(nullptr);
        logging::setStderr(true);
    }
    // A copy's destructor would end the capture for the original too.
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    bool has(const std::string& line) const { return std::find(lines.begin(), lines.end(), line) != lines.end(); }
    // A line counts only if the prefix stands at its very start; an empty prefix counts them all.
    long countStartingWith(const std::string& prefix) const {
        return std::count_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.rfind(prefix, 0) == 0; });
    }

    std::vector<std::string> lines;
};

} // namespace ld::test
