// GoldGenerator: scatters a level's gold coins before its first frame, band by band:
// goldCounts[b] coins at random points with x in [xLeft, xRight] and y between
// positions[b] and positions[b + 1], never two closer than `distance` (across bands
// too; exactly `distance` is allowed). The coins are copies of "Golds/Gold" under a new
// object "All Golds".
//
// A spacing that leaves no room would redraw for ever: each coin gets at most
// kMaxAttempts candidates, then it is left out with a line in the debug log.
#pragma once

#include "core/Behaviour.h"
#include "core/GameObject.h"
#include "core/Math.h"

#include <vector>

namespace ld {

class GoldGenerator : public Behaviour {
    LD_COMPONENT(GoldGenerator)
public:
    std::vector<int> goldCounts;  // coins per band
    Ref<GameObject> allGolds;     // made before the first frame
    Ref<GameObject> gold;         // the coin template
    std::vector<Vec2> objectList; // where coins were placed
    std::vector<float> positions; // band limits, world y; one band fewer than entries
    float xLeft = 0;              // world units
    float xRight = 0;
    float distance = 1; // the least spacing, world units

    static constexpr int kMaxAttempts = 1000;

    void start() override;
    void CreateParentObjects();
    void SetGolds();
};

} // namespace ld
