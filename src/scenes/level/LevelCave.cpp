#include "scenes/level/LevelCave.h"

#include "core/Physics.h"
#include "core/Scene.h"
#include "core/Sprite.h"
#include "level/CaveAreaController.h"
#include "level/PlayerMove.h"
#include "scenes/SceneKit.h"

namespace ld {

namespace {
constexpr float kEdge = 13.66f;  // the main level's half-width
constexpr float kBand = 15.36f;  // a band's height
constexpr float kRoomX = 27.32f; // the room's centre, one level-width aside
} // namespace

void addCave(LevelParts& parts) {
    if (!parts.def.cave || !parts.diver) return;
    Scene& s = parts.scene;
    const bool left = parts.def.cave->isLeft;
    const float side = left ? -1.0f : 1.0f;
    const float y = CaveAreaController::kCaveY;

    // The room's picture, drawn for its side, goes on past the room's far wall: its inner
    // edge stays on the level's edge whatever that adds to its width.
    GameObject* room = kit::sprite(s, nullptr, "CaveRoom", parts.def.cave->art, {side * kRoomX, y, 5}, -100);
    if (auto* art = room->getComponent<SpriteRenderer>(); art && art->sprite)
        room->setLocalPosition({side * (kEdge + art->sprite->worldSize().x / 2), y, 5});
    // The rock lip over the entrance, its inner edge on the level's edge.
    kit::sprite(s, nullptr, "CaveMouth", parts.def.cave->art + "_mouth", {side * (kEdge - 1.8f), y, 5}, -90);

    // The mouth: a strip on the level's edge, the height of the passage.
    GameObject* mouth = s.createObject("Area1");
    mouth->setLocalPosition({side * (kEdge - 0.4f), y, 0});
    mouth->addComponent<BoxArea>(Vec2{0.8f, kBand * 0.5f});
    auto* cave = mouth->addComponent<CaveAreaController>();
    cave->isLeft = left;
    cave->player = Ref<GameObject>(parts.diver);

    // The way out: the whole height of the room's first few units past the mouth.
    GameObject* out = s.createObject("OUT");
    out->setLocalPosition({side * (kEdge + 1.0f), y, 0});
    out->addComponent<BoxArea>(Vec2{2.0f, kBand});

    if (auto* move = parts.diver->getComponent<PlayerMove>()) {
        move->caveController = Ref<CaveAreaController>(cave);
        move->caveDepth = 1;
    }
}

} // namespace ld
