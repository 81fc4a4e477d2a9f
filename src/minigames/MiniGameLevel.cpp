#include "minigames/MiniGameLevel.h"

#include "core/Engine.h"
#include "level/FishContainer.h"
#include "level/FishController.h"
#include "level/FishItem.h"
#include "level/LevelStatusController.h"

namespace ld {

bool miniGameMayOpen(LevelStatusController* level, const std::string& key) {
    if (!level) return true;
    const bool unlocked = prefs().getInt(key) != 0;
    bool refused = false;
    if (level->objectCount <= 2 && !unlocked) {
        if (Text* t = level->objectCountText.get()) level->biggerScale(t->gameObject());
        refused = true;
    }
    if (level->fishCount <= 9 && !unlocked) {
        if (Text* t = level->fishCountText.get()) level->biggerScale(t->gameObject());
        return false;
    }
    return !refused;
}

void showLevelFish(FishController* fish, bool shown) {
    if (!fish) return;
    GameObject* root = fish->fishSpawnerContent.get();
    if (!root) root = &fish->gameObject();
    if (!shown) {
        // Hiding abandons a fish's sequences. End its talk properly instead, or the fish
        // would come back slowed and big and the level would wait for it for ever; and a
        // tail still waiting to wake up waves from now on, or it never would.
        forEachFishIn(*root, [](FishItem& f) {
            f.stopAllSequences();
            f.exitInfoOP();
            f.tailReady = true;
        });
    }
    root->setActive(shown);
}

} // namespace ld
