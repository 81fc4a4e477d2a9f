/*
 * Reads replay text into commands in time order and writes a command back as one line. The parser
 * checks a line fully before storing its command and gives up at the first bad one, so a caller
 * gets the whole script or none of it. Each direction spells out the command words for itself, so
 * a new kind has to be added to both for a written run to replay.
 */
#include "app/ReplayScript.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <sstream>

namespace ld {

namespace {
// Finite numbers only: "nan" and "inf" parse as doubles, but a command at a
// time that never comes would hold back every command after it.
bool toNumber(const std::string& s, double& out) {
    const char* b = s.data();
    const char* e = b + s.size();
    auto r = std::from_chars(b, e, out);
    return !s.empty() && r.ec == std::errc() && r.ptr == e && std::isfinite(out);
}

// Splits on any run of whitespace, so tabs, repeated blanks and the carriage return of a Windows
// line ending vanish.
std::vector<std::string> words(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> w;
    for (std::string s; in >> s;) w.push_back(s);
    return w;
}
} // namespace

std::optional<std::vector<ReplayCommand>> parseReplayScript(const std::string& text, std::string& error) {
    std::vector<ReplayCommand> out;
    std::istringstream in(text);
    std::string line;
    int lineNo = 0;
    double lastTime = 0;
    auto fail = [&](const std::string& why) {
        error = "line " + std::to_string(lineNo) + ": " + why;
        return std::nullopt;
    };
    while (std::getline(in, line)) {
        ++lineNo;
        // Cut before the split into words, so a hash ends an object name as well: "tap-object Fish
        // #2" looks for "Fish".
        if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        auto w = words(line);
        if (w.empty()) continue;
        if (w[0] != "at" || w.size() < 3) return fail("expected 'at T COMMAND ...'");
        ReplayCommand c;
        c.line = lineNo;
        if (!toNumber(w[1], c.time) || c.time < 0) return fail("'" + w[1] + "' is not a time in seconds");
        // Equal times pass and keep their written order, as a down and a cancel in the same frame
        // need. Runtime fires from the front and stops at the first command not yet due, so an
        // earlier time further down would fire late.
        if (c.time < lastTime) return fail("commands must be in time order");
        lastTime = c.time;
        const std::string& cmd = w[2];
        if (cmd == "tap-object") {
            if (w.size() < 4) return fail("tap-object needs an object name");
            c.kind = ReplayCommand::Kind::tapObject;
            // Object names may hold spaces ("Scroll View"): the rest of the line is the name.
            std::string rest;
            // The words are joined with single spaces, so a name that holds two spaces in a row
            // cannot be given.
            for (size_t i = 3; i < w.size(); ++i) rest += (i > 3 ? " " : "") + w[i];
            c.objectName = rest;
        } else if (cmd == "suspend" || cmd == "resume" || cmd == "cancel" || cmd == "back") {
            if (w.size() != 3) return fail(cmd + " takes nothing more");
            c.kind = cmd == "suspend"  ? ReplayCommand::Kind::suspend
                     : cmd == "resume" ? ReplayCommand::Kind::resume
                     : cmd == "back"   ? ReplayCommand::Kind::back
                                       : ReplayCommand::Kind::cancel;
        } else {
            if (cmd == "tap")
                c.kind = ReplayCommand::Kind::tap;
            else if (cmd == "down")
                c.kind = ReplayCommand::Kind::down;
            else if (cmd == "move")
                c.kind = ReplayCommand::Kind::move;
            else if (cmd == "up")
                c.kind = ReplayCommand::Kind::up;
            else
                return fail("unknown command '" + cmd + "'");
            if (w.size() != 5) return fail(cmd + " needs X and Y");
            double x = 0, y = 0;
            // Positions are floats: a larger double would turn into an infinity on the way.
            constexpr double kFloatMax = std::numeric_limits<float>::max();
            if (!toNumber(w[3], x) || !toNumber(w[4], y) || std::fabs(x) > kFloatMax || std::fabs(y) > kFloatMax)
                return fail("X and Y must be numbers");
            c.x = static_cast<float>(x);
            c.y = static_cast<float>(y);
        }
        out.push_back(c);
    }
    return out;
}

std::string replayLine(const ReplayCommand& c) {
    // %.17g and %.9g are enough digits for a double and a float to read back exactly.
    char buf[96];
    std::snprintf(buf, sizeof buf, "at %.17g ", c.time);
    // Copies the time out of buf before point fills the same buffer again.
    std::string line = buf;
    auto point = [&](const char* cmd) {
        std::snprintf(buf, sizeof buf, "%s %.9g %.9g", cmd, static_cast<double>(c.x), static_cast<double>(c.y));
        line += buf;
    };
    // A kind with no case here would leave only "at T", which the parser refuses for having fewer
    // than three words. A tap at 0.5 s on 10, 20.25 becomes "at 0.5 tap 10 20.25".
    switch (c.kind) {
    case ReplayCommand::Kind::tap: point("tap"); break;
    case ReplayCommand::Kind::down: point("down"); break;
    case ReplayCommand::Kind::move: point("move"); break;
    case ReplayCommand::Kind::up: point("up"); break;
    case ReplayCommand::Kind::tapObject: line += "tap-object " + c.objectName; break;
    case ReplayCommand::Kind::cancel: line += "cancel"; break;
    case ReplayCommand::Kind::suspend: line += "suspend"; break;
    case ReplayCommand::Kind::resume: line += "resume"; break;
    case ReplayCommand::Kind::back: line += "back"; break;
    }
    return line;
}

} // namespace ld
