#include "scenes/level/LevelWorld.h"

#include "core/ArtNearView.h"
#include "core/Sprite.h"
#include "core/UI.h"
#include "level/SmoothCamera2D.h"
#include "scenes/SceneKit.h"
#include "scenes/level/LevelCave.h"
#include "shell/SceneLoader.h"

#include <algorithm>
#include <cmath>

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
        if (!picture->sprite) continue;
        // On a screen no wider than the level the camera keeps to the level, or slides into
        // the cave, whose room hides what lies beside it but for its ragged corner by the
        // mouth: a band's sides are never seen there. A little more than the corner is kept,
        // as the room is taken to hide only from a pixel inside its solid part.
        Sprite& p = *picture->sprite;
        const int inner = std::clamp((p.width - static_cast<int>(kLevelPixels)) / 2, 0, p.width);
        const float corner = kCaveLip + 0.1f;
        const int lip = def.cave ? std::min(static_cast<int>(std::lround(corner * p.pixelsPerUnit)), inner) : 0;
        p.seen = {def.cave && def.cave->isLeft ? inner - lip : inner, 0, p.width - 2 * inner + lip, p.height,
                  kLevelPixels / 100.0f};
        if (!def.cave || b == kCaveBand) continue;
        const float side = def.cave->isLeft ? -1.0f : 1.0f;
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
