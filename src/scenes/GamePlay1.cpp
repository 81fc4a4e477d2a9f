// The coral reef, the first sea area: three bands of warm, sunlit water over a reef.
#include "scenes/GamePlay1.h"

#include "scenes/LevelBuilder.h"
#include "scenes/minigames/LevelMiniGame.h"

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

    // Hiding places by the reef's rocks, weeds and sand; one deep in the cave.
    d.leftHidingPlaces = {{-11.5f, 3.5f},  {-6.0f, -4.5f},   {-2.5f, 4.0f},   {-10.5f, -11.0f}, {-4.0f, -14.0f},
                          {-2.0f, -20.0f}, {-12.0f, -29.0f}, {-6.5f, -33.5f}, {-9.4f, -34.6f},  {-2.5f, -27.0f}};
    d.rightHidingPlaces = {{4.0f, 2.0f},   {10.5f, 4.5f},  {7.5f, -5.0f},   {2.0f, -10.5f}, {11.0f, -13.0f},
                           {6.0f, -20.0f}, {3.0f, -30.0f}, {12.0f, -28.0f}, {1.1f, -34.6f}, {31.0f, -19.8f}};
    // Coins in every band of the reef, and a few more in the cave for the swim.
    d.coinFields = {{{5, 5, 5}, {4.5f, -7.0f, -22.0f, -37.0f}, -12.5f, 12.5f, 3.0f},
                    {{4}, {-10.0f, -21.0f}, 16.0f, 38.5f, 3.0f}};
    d.cave = LevelDef::Cave{false, "Backgrounds/area1_cave"};
    // Memory cards with the reef's own creatures.
    d.miniGame = {LevelDef::MiniGame::Kind::cards, creaturePictures(1)};
    return d;
}

} // namespace ld
