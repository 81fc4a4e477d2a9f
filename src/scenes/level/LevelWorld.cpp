#include "scenes/level/LevelWorld.h"

#include "core/ArtNearView.h"
#include "core/Sprite.h"
#include "core/UI.h"
#include "level/SmoothCamera2D.h"
#include "scenes/SceneKit.h"
#include "shell/SceneLoader.h"

#include <algorithm>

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
    // Each band's picture goes on past the level's sides as its own mirror image, so a
    // view wider than the level (the camera then keeps to one side) shows sea there. From
    // inside a cave the camera may sit a little above or below the room's band: there the
    // bands beside the room go on once more, as far as the room does.
    for (int b = 0; b < depth; ++b) {
        const float y = -S * static_cast<float>(b);
        const std::string art = def.bandArt + std::to_string(b);
        GameObject* band = kit::sprite(s, nullptr, "Band" + std::to_string(b), art, {0, y, 5}, -100);
        band->setParent(bg, true);
        // A band is a large picture and the view shows at most two: the others are made
        // as the view nears them and given back once it has left them.
        band->addComponent<ArtNearView>();
        auto* picture = band->getComponent<SpriteRenderer>();
        if (!def.cave || !picture->sprite) continue;
        const float side = def.cave->isLeft ? -1.0f : 1.0f;
        if (b == kCaveBand) {
            // On a screen no wider than the level the camera keeps to the level, or slides
            // into the cave: the cave band's side away from the cave is never seen there.
            Sprite& p = *picture->sprite;
            const int inner = std::clamp((p.width - static_cast<int>(kLevelPixels)) / 2, 0, p.width);
            p.seen = {def.cave->isLeft ? 0 : inner, 0, p.width - inner, p.height, kLevelPixels / 100.0f};
            continue;
        }
        GameObject* beside = kit::sprite(s, nullptr, "Band" + std::to_string(b) + "BesideCave", art,
                                         {side * picture->sprite->worldSize().x, y, 5}, -100);
        beside->setParent(bg, true);
        beside->addComponent<ArtNearView>();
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
