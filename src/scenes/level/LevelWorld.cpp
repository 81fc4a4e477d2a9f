#include "scenes/level/LevelWorld.h"

#include "core/UI.h"
#include "level/SmoothCamera2D.h"
#include "scenes/SceneKit.h"
#include "shell/SceneLoader.h"

namespace ld {

namespace {
constexpr float kBandPixels = 1536;
constexpr float kLevelPixels = 2732;
constexpr int kCaveBand = 1; // the cave lies beside the second band
} // namespace

void addCameraAndBackground(LevelParts& parts) {
    Scene& s = parts.scene;
    const LevelDef& def = parts.def;
    const int depth = parts.depth;
    const float S = kBandPixels / 100.0f;

    GameObject* cam = kit::mainCamera(s, def.water);
    auto* follow = cam->addComponent<SmoothCamera2D>();
    cam->addComponent<SceneLoader>();
    parts.camera = cam;
    parts.follow = follow;

    GameObject* bg = s.createObject("Background");
    bg->setLocalPosition({0, -(S * static_cast<float>(depth - 1)) / 2, 5});
    bg->addComponent<RectSize>(kLevelPixels, kBandPixels * static_cast<float>(depth));
    // Past each side of the level a band continues as its own mirror image, which meets
    // it without a seam: a view wider than the level (the camera then keeps to one
    // side) shows sea there, not bare colour. The cave's room takes that place beside
    // its band.
    const float W = kLevelPixels / 100.0f;
    for (int b = 0; b < depth; ++b) {
        const float y = -S * static_cast<float>(b);
        const std::string art = def.bandArt + std::to_string(b);
        kit::sprite(s, nullptr, "Band" + std::to_string(b), art, {0, y, 5}, -100)->setParent(bg, true);
        for (float side : {-1.0f, 1.0f}) {
            const bool caveSide = def.cave && (side < 0) == def.cave->isLeft;
            const std::string name = "Band" + std::to_string(b) + (side < 0 ? "Left" : "Right");
            if (!(caveSide && b == kCaveBand)) {
                GameObject* more = kit::sprite(s, nullptr, name, art, {side * W, y, 5}, -100);
                more->setLocalScale({-1, 1, 1});
                more->setParent(bg, true);
            }
            // Seen from inside the cave, the camera may sit a little above or below the
            // room's band: the bands beside the room go on as far as the room does.
            if (caveSide && b != kCaveBand)
                kit::sprite(s, nullptr, name + "Far", art, {side * 2 * W, y, 5}, -100)->setParent(bg, true);
        }
    }
    parts.background = bg;

    GameObject* markers[4];
    const char* markerNames[] = {"LeftPoint", "RightPoint", "UpPoint", "DownPoint"};
    for (int i = 0; i < 4; ++i) markers[i] = s.createObject(markerNames[i]);

    follow->lerpSpeed = def.cameraLerp;
    follow->bgPanel = Ref<GameObject>(bg);
    follow->depth = depth;
    follow->leftPoint = Ref<GameObject>(markers[0]);
    follow->rightPoint = Ref<GameObject>(markers[1]);
    follow->upPoint = Ref<GameObject>(markers[2]);
    follow->downPoint = Ref<GameObject>(markers[3]);
    follow->distanceToNear = 1.5f;
}

} // namespace ld
