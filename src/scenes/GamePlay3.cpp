// The open ocean, the third sea area: bright blue water under the waves, growing deep
// and dark above the sandy top of a sea mountain. Big swimmers, and the balloon fish.
#include "scenes/GamePlay3.h"

#include "scenes/minigames/LevelMiniGame.h"

namespace ld {

LevelDef gamePlay3() {
    LevelDef d;
    d.sceneName = "GamePlay3";
    d.bandArt = "Backgrounds/area3_band";
    d.depth = 3;
    d.water = Color::rgb(0x2A7FC0);
    // Open water has room for the big ones: fish start further out, at four heights.
    for (int band = 0; band < 3; ++band)
        for (float dy : {4.0f, 1.3f, -1.5f, -4.3f})
            d.spawnPositions.push_back({-11.8f + (dy > 0 ? 0.0f : 0.6f), -15.36f * static_cast<float>(band) + dy});
    d.spawners = {{21, 2.8f}, {22, 3.0f}, {23, 1.3f}, {24, 2.6f}, {25, 0.9f},
                  {26, 1.1f}, {27, 3.2f}, {28, 1.0f}, {29, 2.7f}};
    d.placed = {{30, 6.0f, -13.5f, true}};

    // Hiding places under the waves, in the blue, and on the sea mountain's top by the
    // sea fans and the rocks.
    d.leftHidingPlaces = {{-11.5f, 4.0f},  {-6.0f, -3.0f},  {-2.0f, 5.0f},   {-9.5f, -11.0f}, {-4.5f, -17.5f},
                          {-1.5f, -21.0f}, {-8.6f, -35.4f}, {-9.5f, -36.9f}, {-4.5f, -28.0f}, {-11.0f, -31.5f}};
    d.rightHidingPlaces = {{3.5f, 2.5f},   {10.5f, 5.5f},  {8.0f, -4.0f},  {2.0f, -12.5f}, {10.5f, -15.0f},
                           {6.0f, -21.0f}, {8.0f, -35.6f}, {9.5f, -36.9f}, {0.0f, -36.6f}, {4.0f, -27.5f}};
    d.coinFields = {{{6, 5, 5}, {4.5f, -7.0f, -22.0f, -37.0f}, -12.5f, 12.5f, 3.0f}};

    d.schools = LevelDef::Schools{"Ambient/school3", 7, 6.0f, 2.6f, 2.5f};
    d.starfishArt = "Ambient/starfish3";
    d.starfish = {{-3.0f, -37.2f}, {5.5f, -37.0f}};
    d.oysters = {{-6.0f, -37.0f}, {2.5f, -37.1f}};
    // The endless swim through the open ocean.
    d.miniGame = {LevelDef::MiniGame::Kind::endless, {}};
    return d;
}

} // namespace ld
