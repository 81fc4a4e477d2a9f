// The exploration levels share one structure; a LevelDef says what differs between them
// (the art, the depth, where fish may start, which fish swim and which stand still).
//
// A level is built by sections, one per subsystem, each in the folder of this one that
// names it; LevelParts carries what one section made to the sections after it.
//
// Tree of a level, in order (the order is the order of creation calls):
//   Canvas        GameStatus (LevelStatusController; counters), PauseButton, PlayGame,
//                 Panels (UIPanelController: pausePanel, levelCompletePanel,
//                 miniGameReadyPanel, miniGameTry, infoBG)                 shell/LevelPanels
//   AquaCanvas    child 0 shown once the level's mini-game is open         shell/LevelPanels
//   Main Camera   Camera, SmoothCamera2D, SceneLoader                      level/LevelWorld
//   Background    the level's rectangle (2732 x 1536 per band) and its band pictures
//   LeftPoint, RightPoint, UpPoint, DownPoint   markers outside the edges
//   Player        the diver: child 0 its bounds, children 1-6 body parts,
//                 PlayerCoinCollector                                       level/LevelDiver
//   SpawnPositions (FishController) and FishController (spawners and placed fish)
//                                                                           level/LevelFish
//   MiniGameCanvas  the overlay of the level's mini-game, drawn under Canvas (an endless
//                 swim also puts its EndlessGame on the Main Camera)        minigames/LevelMiniGame
//   UIAnimController, Loading, SoundAndMusic
// Canvases come first so that corner layout runs while the camera is still on the origin.
#pragma once

#include "core/Math.h"

#include <optional>
#include <string>
#include <vector>

namespace ld {

class Scene;
class GameObject;
class LevelStatusController;
class SmoothCamera2D;
class Text;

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

    // Hidden objects: ten hiding places on each side (world units; more are ignored).
    std::vector<Vec2> leftHidingPlaces, rightHidingPlaces;
    // Coins: each field scatters goldCounts[b] coins between positions[b] and
    // positions[b + 1] in world y, x in [xLeft, xRight], at least `distance` apart.
    struct CoinField {
        std::vector<int> goldCounts;
        std::vector<float> positions;
        float xLeft = 0, xRight = 0, distance = 2;
    };
    std::vector<CoinField> coinFields;
    // A cave one level-width beside the second band, when the level has one.
    struct Cave {
        bool isLeft = false;
        std::string art; // the cave room's picture
    };
    std::optional<Cave> cave;
    // The mini-game behind the chest in the corner, opened once all ten fish and all three
    // objects are found: memory cards, the sort game or the endless swim. `pictures` are
    // the resource paths that card and sort boards are dealt from (at least five; ten let
    // two boards in a row differ).
    struct MiniGame {
        enum class Kind { none, cards, sort, endless };
        Kind kind = Kind::none;
        std::vector<std::string> pictures;
    };
    MiniGame miniGame;
};

// What the sections have built so far; each fills its own part.
struct LevelParts {
    Scene& scene;
    const LevelDef& def;
    int depth = 1;                           // bands, at least 1
    GameObject* canvas = nullptr;            // the level's canvas
    LevelStatusController* status = nullptr; // the counters
    Text* coinLabel = nullptr;               // the coin counter's label
    GameObject* infoBG = nullptr;            // the fish information background
    GameObject* camera = nullptr;
    SmoothCamera2D* follow = nullptr;
    GameObject* background = nullptr;
    GameObject* diver = nullptr;
    GameObject* fishRoot = nullptr; // "FishController"
};

void buildLevel(Scene& s, const LevelDef& def);

} // namespace ld
