/*
 * Holds the fixed table of fish and answers lookups by number with a linear search. Both functions
 * hand out views into the same constant array, so no entry is copied and results stay valid for
 * the whole run.
 */
#include "scenes/FishRoster.h"

#include <array>

namespace ld {

namespace {
// The size must match the rows: too few would leave trailing entries with number 0, which
// rosterFish(0) would then find. Numbers skip 40, so the last row sits at index 39 but holds fish
// 41; a number cannot serve as an index.
constexpr std::array<RosterFish, 40> kRoster{{
    // Area 1: the coral reef.
    {1, 1, "clownfish", false},
    {2, 1, "blue tang", false},
    {3, 1, "seahorse", true},
    {4, 1, "sea turtle", false},
    {5, 1, "yellow boxfish", false},
    {6, 1, "parrotfish", false},
    {7, 1, "moray eel", false},
    {8, 1, "butterflyfish", false},
    {9, 1, "lionfish", false},
    {10, 1, "octopus", true},
    // Area 2: the kelp forest.
    {11, 2, "garibaldi", false},
    {12, 2, "sea otter", false},
    {13, 2, "leopard shark", false},
    {14, 2, "kelp bass", false},
    {15, 2, "sea urchin", true},
    {16, 2, "moon jellyfish", false},
    {17, 2, "California sheephead", false},
    {18, 2, "harbour seal", false},
    {19, 2, "bat ray", false},
    {20, 2, "spiny lobster", true},
    // Area 3: the open ocean.
    {21, 3, "dolphin", false},
    {22, 3, "tuna", false},
    {23, 3, "manta ray", false},
    {24, 3, "flying fish", false},
    {25, 3, "sunfish", false},
    {26, 3, "whale shark", false},
    {27, 3, "sailfish", false},
    {28, 3, "humpback whale", false},
    {29, 3, "barracuda", false},
    {30, 3, "balloon fish", true},
    // Area 4: the deep sea.
    {31, 4, "anglerfish", false},
    {32, 4, "giant squid", false},
    {33, 4, "lanternfish", false},
    {34, 4, "gulper eel", false},
    {35, 4, "dumbo octopus", true},
    {36, 4, "vampire squid", false},
    {37, 4, "hatchetfish", false},
    {38, 4, "sea pig", true},
    {39, 4, "giant isopod", true},
    {41, 4, "frilled shark", false},
}};
} // namespace

std::span<const RosterFish> fishRoster() { return kRoster; }

// rosterFish(41) walks to the last row; rosterFish(40) matches nothing and gives null, so callers
// must check.
const RosterFish* rosterFish(int number) {
    for (const auto& f : kRoster)
        if (f.number == number) return &f;
    return nullptr;
}

} // namespace ld
