// Scripted pointer input for headless runs and bug reports.
//
// One command per line; '#' starts a comment; blank lines are ignored:
//   at T tap X Y          press, then release on the next frame
//   at T down X Y         press (or touch) and hold
//   at T move X Y         move while held
//   at T up X Y           release
//   at T tap-object NAME  tap where the first active object of that name is on screen
//   at T cancel           the system takes the finger: the press ends with no release
//                         (with a down at the same T, in the same frame: no press at all)
//   at T suspend          the app goes to the background (what a phone does before it
//   at T resume           may kill the game) and comes back
//   at T back             the back key (Escape on a desktop, the phone's back button)
// T is seconds of unscaled time since start; lines must be in time order. X and Y are
// window pixels with the origin at the top-left (as a window or xdotool reports them).
// All three are finite numbers: "nan" and "inf" are refused, and so are an X or Y
// beyond a float's range (3.4e38), which would turn into an infinity.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace ld {

struct ReplayCommand {
    enum class Kind { tap, down, move, up, tapObject, cancel, suspend, resume, back };
    double time = 0;
    Kind kind = Kind::tap;
    float x = 0, y = 0;
    std::string objectName;
    int line = 0;
};

// Parses the text of a script. On the first bad line returns nullopt and sets `error`
// to "line N: reason".
std::optional<std::vector<ReplayCommand>> parseReplayScript(const std::string& text, std::string& error);

// One command as a script line (no newline) that parses back to the same time and
// coordinates, bit for bit, so that a written run replays frame for frame.
std::string replayLine(const ReplayCommand& command);

} // namespace ld
