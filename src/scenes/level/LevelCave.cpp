#include "scenes/level/LevelCave.h"

#include "core/Physics.h"
#include "core/Scene.h"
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

    GameObject* room = kit::sprite(s, nullptr, "CaveRoom", parts.def.cave->art, {side * kRoomX, y, 5}, -100);
    // The rock lip over the entrance, its inner edge on the level's edge.
    GameObject* lip = kit::sprite(s, nullptr, "CaveMouth", parts.def.cave->art + "_mouth",
                                  {side * (kEdge - 1.8f), y, 5}, -90);
    // Beyond the room's far wall the room goes on as its mirror image, for a view wider
    // than the room.
    GameObject* beyond = kit::sprite(s, nullptr, "CaveRoomBeyond", parts.def.cave->art, {side * 2 * kRoomX, y, 5}, -100);
    beyond->setLocalScale({-side, 1, 1});
    if (left) {
        room->setLocalScale({-1, 1, 1});
        lip->setLocalScale({-1, 1, 1});
    }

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
