/*
 * Builds a level by passing one LevelParts through the sections in turn, then adds the idle hint,
 * loading screen and sound. The order matters: the hint takes the status and diver that earlier
 * sections left in parts.
 */
#include "scenes/LevelBuilder.h"

#include "level/IdleHint.h"
#include "level/LevelStatusController.h"
#include "level/UIAnimController.h"
#include "scenes/SceneKit.h"
#include "scenes/collectibles/LevelCollectibles.h"
#include "scenes/level/LevelAmbient.h"
#include "scenes/level/LevelCave.h"
#include "scenes/level/LevelDiver.h"
#include "scenes/level/LevelFish.h"
#include "scenes/level/LevelWorld.h"
#include "scenes/minigames/LevelMiniGame.h"
#include "scenes/shell/LevelPanels.h"

#include <algorithm>

namespace ld {

void buildLevel(Scene& s, const LevelDef& def) {
    // Holds references to the scene and def, so it must not outlive them. A depth of 0 or -2
    // becomes 1 here while def.depth keeps its value, so only parts.depth is sure to be at least
    // 1.
    LevelParts parts{s, def, std::max(1, def.depth)};
    addStatusAndPanels(parts);
    addCameraAndBackground(parts);
    addDiver(parts);
    addFish(parts);
    addCave(parts);
    addHiddenObjects(parts);
    addCoins(parts);
    addMiniGame(parts);
    addAmbient(parts);
    s.createObject("UIAnimController")->addComponent<UIAnimController>();
    auto* hint = s.createObject("IdleHint")->addComponent<IdleHint>();
    hint->level = Ref<LevelStatusController>(parts.status);
    hint->diver = Ref<GameObject>(parts.diver);
    GameObject* hand = kit::sprite(s, nullptr, "HintHand", "Story/tap_hand", {}, 60);
    hand->setLocalScale({1.5f, 1.5f, 1});
    hint->pointer = Ref<GameObject>(hand);
    kit::loadingScreen(s);
    kit::audio(s);
}

} // namespace ld
