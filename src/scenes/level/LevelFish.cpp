/*
 * Fills the level with fish of two kinds: spawners that bring in swimming fish from a template,
 * and fish placed at fixed spots. Both hang under one root, kept in parts.fishRoot for later steps
 * such as the balloon fish's puff. The diver, camera follow, status controller and name card are
 * copied from the parts as they stand, so they must be set before this runs.
 */
#include "scenes/level/LevelFish.h"

#include "core/Resources.h"
#include "core/Scene.h"
#include "level/FishController.h"
#include "level/FishItem.h"
#include "level/FishSpawner.h"
#include "level/LevelStatusController.h"
#include "level/SmoothCamera2D.h"
#include "level/SpringAnim.h"
#include "scenes/FishTemplates.h"

namespace ld {

void addFish(LevelParts& parts) {
    Scene& s = parts.scene;
    const LevelDef& def = parts.def;
    GameObject* spots = s.createObject("SpawnPositions");
    for (size_t i = 0; i < def.spawnPositions.size(); ++i)
        s.createObject("Spot" + std::to_string(i), spots)
            ->setLocalPosition({def.spawnPositions[i].x, def.spawnPositions[i].y, 0});
    GameObject* fishRoot = s.createObject("FishController");
    // The component sits on the spawn positions, not on the object named "FishController", which
    // only holds the fish. The mini-game wiring looks for it on root objects, so this one must
    // stay without a parent.
    spots->addComponent<FishController>()->fishSpawnerContent = Ref<GameObject>(fishRoot);
    parts.fishRoot = fishRoot;

    for (size_t i = 0; i < def.spawners.size(); ++i) {
        const auto& sp = def.spawners[i];
        GameObject* spawner = s.createObject("SpawnerArea" + std::to_string(i), fishRoot);
        spawner->tag = "Spawner";
        auto* fs = spawner->addComponent<FishSpawner>();
        fs->fishPrefab = Ref<GameObject>(loadTemplate("Fish/fish" + std::to_string(sp.fish)));
        fs->player = Ref<GameObject>(parts.diver);
        fs->cameraScript = Ref<SmoothCamera2D>(parts.follow);
        fs->levelController = Ref<LevelStatusController>(parts.status);
        fs->infoBG = Ref<GameObject>(parts.infoBG);
        fs->speedConst = sp.speed;
    }
    for (const auto& p : def.placed) {
        GameObject* fish = placeFish(s, *fishRoot, p.fish, p.x, p.y, p.faceLeft);
        auto* item = fish->getComponent<FishItem>();
        item->levelController = Ref<LevelStatusController>(parts.status);
        item->infoBG = Ref<GameObject>(parts.infoBG);
        if (!p.bob) continue;
        auto* bob = fish->addComponent<SpringAnim>();
        bob->speed = 0.12f;
        bob->yMax = 0.15f;
        bob->yMin = -0.15f;
    }
}

} // namespace ld
