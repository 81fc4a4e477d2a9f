// The fish of the four sea areas: ten per area, each number used once. The number is
// the fish's key ("fish" + N), its template ("Fish/fish" + N, an object named "Fish" + N),
// its art ("Fish/fishN_body", "Fish/fishN_tail") and its voice ("Sound_Info_C/fishN").
// Fish 6, 8, 10, 18, 19, 27, 30 and 35 also stand fixed in the aquarium; fish 30 is the
// balloon fish and fish 41 swims its route one way.
#pragma once

#include <span>
#include <string_view>

namespace ld {

struct RosterFish {
    int number;
    int area;                  // 1 coral reef, 2 kelp forest, 3 open ocean, 4 deep sea
    std::string_view creature; // what it is
    bool placed;               // stands in the scene (a static fish) instead of swimming
};

std::span<const RosterFish> fishRoster();
// The roster entry of fish N, or null.
const RosterFish* rosterFish(int number);

} // namespace ld
