// The deep sea, the last sea area: dark water where no sunlight reaches, lit by what
// glows in it, down to a floor of warm chimneys; a glowing cave on the left.
#include "scenes/GamePlay4.h"

#include "scenes/minigames/LevelMiniGame.h"

namespace ld {

LevelDef gamePlay4() {
    LevelDef d;
    d.sceneName = "GamePlay4";
    d.bandArt = "Backgrounds/area4_band";
    d.depth = 3;
    d.water = Color::rgb(0x142A52);
    for (int band = 0; band < 3; ++band)
        for (float dy : {4.3f, 1.5f, -1.5f, -4.4f})
            d.spawnPositions.push_back({-12.0f + (dy > 0 ? 0.0f : 0.8f), -15.36f * static_cast<float>(band) + dy});
    d.spawners = {{31, 1.4f}, {32, 1.8f}, {33, 2.4f}, {34, 1.2f}, {36, 1.3f}, {37, 2.0f}, {41, 1.7f}};
    // The dumbo octopus hovers; the sea pig and the giant isopod walk the floor.
    d.placed = {{35, -7.0f, -22.5f, false}, {38, 3.5f, -35.8f, false, false}, {39, -5.5f, -35.8f, true, false}};

    // Hiding places in the dark water, by the glowing things of the floor, and one on
    // the cave's floor.
    d.leftHidingPlaces = {{-11.0f, 3.5f},  {-6.0f, -3.5f},  {-2.5f, 4.5f},   {-10.0f, -10.5f}, {-5.0f, -17.0f},
                          {-1.5f, -20.5f}, {-9.5f, -35.2f}, {-4.9f, -34.5f}, {-3.0f, -28.5f},  {-31.0f, -19.8f}};
    d.rightHidingPlaces = {{4.0f, 2.0f},   {10.5f, 4.5f},  {7.5f, -5.0f},   {2.0f, -10.5f}, {11.0f, -13.0f},
                           {6.0f, -20.0f}, {7.0f, -34.9f}, {10.8f, -34.8f}, {2.0f, -29.5f}, {0.0f, -35.6f}};
    // Coins in every band, and a few more in the cave for the swim.
    d.coinFields = {{{5, 5, 5}, {4.5f, -7.0f, -22.0f, -37.0f}, -12.5f, 12.5f, 3.0f},
                    {{4}, {-12.5f, -20.0f}, -37.5f, -18.5f, 3.0f}};
    d.cave = LevelDef::Cave{true, "Backgrounds/area4_cave"};

    d.schools = LevelDef::Schools{"Ambient/school4", 5, 8.0f, 1.8f, 2.5f};
    d.starfishArt = "Ambient/starfish4";
    d.starfish = {{-2.0f, -37.0f}, {8.5f, -37.2f}};
    d.oysters = {{9.2f, -36.9f}};
    // Memory cards with the deep sea's creatures.
    d.miniGame = {LevelDef::MiniGame::Kind::cards, creaturePictures(4)};
    return d;
}

} // namespace ld
