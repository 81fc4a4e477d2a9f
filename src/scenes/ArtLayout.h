// The layouts that the art carries beside its sprites: how a fish's body and tail and
// the diver's six body parts fit together (world units, y up, from the object's centre).
// Read from the built asset folder; when it is missing, sensible sizes stand in so that
// scenes still build (without pictures) in tests.
#pragma once

#include "core/Math.h"

#include <string>
#include <vector>

namespace ld {

struct FishArt {
    Vec2 bodySize{1.2f, 0.7f};
    Vec2 tailCentre{-0.7f, 0};
    Vec2 tailJoint{-0.5f, 0};
    Vec2 tailSize{0.4f, 0.5f};
};

struct DiverPartArt {
    std::string part; // "body", "head", "arm_r", "arm_l", "leg_r", "leg_l"
    int child = 1;    // the diver's child that carries it
    int order = 0;    // drawing order among the parts
    Vec2 centre{}, joint{};
};

struct DiverArt {
    Vec2 size{2.1f, 1.12f};
    std::vector<DiverPartArt> parts;
};

FishArt fishArt(int number);
// Read each time a diver is built (once per level load).
DiverArt diverArt();

} // namespace ld
