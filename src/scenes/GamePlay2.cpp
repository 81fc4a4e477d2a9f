// The kelp forest, the second sea area: green-gold water between tall kelp, down to a
// rocky floor where the kelp holds on.
#include "scenes/GamePlay2.h"

#include "scenes/minigames/LevelMiniGame.h"

namespace ld {

LevelDef gamePlay2() {
    LevelDef d;
    d.sceneName = "GamePlay2";
    d.bandArt = "Backgrounds/area2_band";
    d.depth = 3;
    d.water = Color::rgb(0x4E9C93);
    // Fish start among the kelp on the left; four heights per band.
    for (int band = 0; band < 3; ++band)
        for (float dy : {4.4f, 1.6f, -1.4f, -4.2f})
            d.spawnPositions.push_back({-12.2f + (dy > 0 ? 0.0f : 0.7f), -15.36f * static_cast<float>(band) + dy});
    d.spawners = {{11, 1.9f}, {12, 1.5f}, {13, 2.3f}, {14, 2.0f}, {16, 0.9f}, {17, 1.8f}, {18, 2.5f}, {19, 1.6f}};
    // The sea urchin and the spiny lobster keep to the floor.
    d.placed = {{15, -3.0f, -35.55f, false, false}, {20, 8.6f, -35.35f, true, false}};

    // Hiding places among the kelp blades, in the open water between, and on the floor
    // by the boulders and the red weed.
    d.leftHidingPlaces = {{-11.0f, 3.0f},  {-6.5f, -2.5f},   {-3.0f, 4.5f},   {-10.5f, -12.0f}, {-5.0f, -19.5f},
                          {-2.0f, -13.0f}, {-10.9f, -35.0f}, {-5.8f, -35.3f}, {-2.5f, -28.0f},  {-8.0f, -24.5f}};
    d.rightHidingPlaces = {{4.5f, 1.5f},   {10.8f, 5.0f},   {7.0f, -4.5f},  {2.5f, -11.0f}, {11.0f, -14.5f},
                           {6.5f, -20.5f}, {10.9f, -35.0f}, {5.6f, -35.2f}, {2.5f, -31.0f}, {8.0f, -26.0f}};
    d.coinFields = {{{5, 5, 5}, {4.5f, -7.0f, -22.0f, -37.0f}, -12.5f, 12.5f, 3.0f}};

    d.schools = LevelDef::Schools{"Ambient/school2", 6, 7.0f, 2.2f, 2.5f};
    d.starfishArt = "Ambient/starfish2";
    d.starfish = {{-8.0f, -36.9f}, {1.0f, -36.7f}};
    d.oysters = {{6.2f, -36.5f}, {-12.0f, -36.7f}};
    // The sort game, dealt from the kelp forest's creatures.
    d.miniGame = {LevelDef::MiniGame::Kind::sort, creaturePictures(2)};
    return d;
}

} // namespace ld
