#include "scenes/level/LevelCave.h"

#include "core/Physics.h"
#include "core/Scene.h"
#include "core/Sprite.h"
#include "level/CaveAreaController.h"
#include "level/CaveRoomArt.h"
#include "level/PlayerMove.h"
#include "scenes/SceneKit.h"

#include <algorithm>
#include <cmath>

namespace ld {

namespace {
constexpr float kEdge = 13.66f;  // the main level's half-width
constexpr float kBand = 15.36f;  // a band's height
constexpr float kRoomX = 27.32f; // the room's centre, one level-width aside
constexpr float kMouthDepth = 2.5f; // how far the mouth's area reaches into the level
constexpr float kOutDepth = 5.0f;   // how far the way out reaches into the room
} // namespace

void addCave(LevelParts& parts) {
    if (!parts.def.cave || !parts.diver) return;
    Scene& s = parts.scene;
    const bool left = parts.def.cave->isLeft;
    const float side = left ? -1.0f : 1.0f;
    const float y = CaveAreaController::kCaveY;

    // The room's picture, drawn for its side, goes on past the room's far wall: its inner
    // edge stays on the level's edge whatever that adds to its width. Its rock also goes on
    // above and below the room's band, over the bands' own sides, so it is drawn after them.
    // It is held only while the diver is near the cave.
    GameObject* room = kit::sprite(s, nullptr, "CaveRoom", parts.def.cave->art, {side * kRoomX, y, 5}, -99);
    if (auto* art = room->getComponent<SpriteRenderer>(); art && art->sprite) {
        room->setLocalPosition({side * (kEdge + art->sprite->worldSize().x / 2), y, 5});
        art->loadAhead = false;
        // On a screen no wider than the level the camera rests on the room's middle, a
        // level's width from the level's edge: what lies past that is never seen there.
        Sprite& p = *art->sprite;
        const int seenW = std::min(p.width, static_cast<int>(std::lround(2 * kEdge * p.pixelsPerUnit)));
        p.seen = {left ? p.width - seenW : 0, 0, seenW, p.height, 2 * kEdge};
        const int lip = static_cast<int>(std::lround(kCaveLip * p.pixelsPerUnit));
        const int bandRows = static_cast<int>(std::lround(kBand * p.pixelsPerUnit));
        const int top = std::max((p.height - bandRows) / 2 - lip, 0);
        p.solid = {left ? 0 : lip, top, std::max(p.width - lip, 0), std::min(bandRows + 2 * lip, p.height - top)};
        room->addComponent<CaveRoomArt>()->player = Ref<GameObject>(parts.diver);
    }
    // The rock lip over the entrance, its inner edge on the level's edge.
    kit::sprite(s, nullptr, "CaveMouth", parts.def.cave->art + "_mouth", {side * (kEdge - 1.8f), y, 5}, -90);

    // The mouth: the dark part of the passage drawn in the rock, the height of the passage.
    // A diver sent to the edge is held a half-width inside it and comes to rest 0.6 short
    // of that, and its own area is narrower than its picture: a strip on the edge alone is
    // never reached. This one takes the diver in wherever a child taps the passage, and
    // stays clear of where the way back puts the diver down (about 7 units in).
    GameObject* mouth = s.createObject("Area1");
    mouth->setLocalPosition({side * (kEdge - kMouthDepth / 2), y, 0});
    mouth->addComponent<BoxArea>(Vec2{kMouthDepth, kBand * 0.5f});
    auto* cave = mouth->addComponent<CaveAreaController>();
    cave->isLeft = left;
    cave->player = Ref<GameObject>(parts.diver);

    // The way out: the whole height of the room's first units past the mouth. The camera
    // rests on the room's middle for the whole visit, so on a narrow screen the room's
    // first 3.4 units are never seen: the way out reaches past them to where the diver
    // rests after a tap by the screen's side or on the sign there, and stops short of
    // where the diver is put down on the way in.
    GameObject* out = s.createObject("OUT");
    out->setLocalPosition({side * (kEdge + kOutDepth / 2), y, 0});
    out->addComponent<BoxArea>(Vec2{kOutDepth, kBand});

    if (auto* move = parts.diver->getComponent<PlayerMove>()) {
        move->caveController = Ref<CaveAreaController>(cave);
        move->caveDepth = 1;
    }
}

} // namespace ld
