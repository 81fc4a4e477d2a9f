// The exploration levels share one structure; a LevelDef says what differs between them
// (the art, the depth, where fish may start, which fish swim and which stand still).
//
// Tree of a level, in order (the order is the order of creation calls):
//   Canvas        GameStatus (LevelStatusController; counters), PauseButton, PlayGame,
//                 Panels (UIPanelController: pausePanel, levelCompletePanel,
//                 miniGameReadyPanel, miniGameTry, infoBG)
//   AquaCanvas    child 0 shown once the level's mini-game is open
//   Main Camera   Camera, SmoothCamera2D, SceneLoader
//   Background    the level's rectangle (2732 x 1536 per band) and its band pictures
//   LeftPoint, RightPoint, UpPoint, DownPoint   markers outside the edges
//   SpawnPositions (FishController) and FishController (spawners and placed fish)
//   Player        the diver: child 0 its bounds, children 1-6 body parts, PlayerCoinCollector
//   UIAnimController, Loading, SoundAndMusic
// Canvases come first so that corner layout runs while the camera is still on the origin.
#pragma once

#include "core/Math.h"

#include <string>
#include <vector>

namespace ld {

class Scene;
class GameObject;

struct LevelDef {
    struct Spawner {
        int fish;
        float speed; // world units per second
    };
    struct Placed {
        int fish;
        float x, y;
        bool faceLeft;
    };
    std::string sceneName;
    std::string bandArt;                // prefix; band b is bandArt + b
    int depth = 3;
    Color water = Color::rgb(0x1E6F9F);
    std::vector<Vec2> spawnPositions;   // world units, local to the level
    std::vector<Spawner> spawners;
    std::vector<Placed> placed;
    float cameraLerp = 2.0f;
};

void buildLevel(Scene& s, const LevelDef& def);
// The diver as a level places it (the boy's look): root tagged "Player".
GameObject* buildDiver(Scene& s, Vec3 position);

} // namespace ld
