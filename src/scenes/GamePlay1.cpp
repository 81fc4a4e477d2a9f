// The coral reef, the first sea area: three bands of warm, sunlit water over a reef.
#include "scenes/GamePlay1.h"

#include "scenes/LevelBuilder.h"

namespace ld {

LevelDef gamePlay1() {
    LevelDef d;
    d.sceneName = "GamePlay1";
    d.bandArt = "Backgrounds/area1_band";
    d.depth = 3;
    d.water = Color::rgb(0x2C8EC4);
    // Fish start on the left and swim to the mirrored point on the right; four heights
    // per band, so a band holds several fish at different depths.
    for (int band = 0; band < 3; ++band)
        for (float dy : {4.2f, 1.4f, -1.6f, -4.4f})
            d.spawnPositions.push_back({-12.0f + (dy > 0 ? 0.0f : 0.8f), -15.36f * static_cast<float>(band) + dy});
    d.spawners = {{1, 2.0f}, {2, 2.4f}, {4, 1.4f}, {5, 1.8f}, {6, 2.2f}, {7, 1.6f}, {8, 2.6f}, {9, 1.9f}};
    d.placed = {{3, -8.5f, -19.5f, false}, {10, 9.0f, -36.0f, true}};
    return d;
}

} // namespace ld
