/*
 * Decides from a stored flag or the level's live counters: 3 objects and 10 fish pass even with
 * nothing stored.
 */
#include "minigames/MiniGameLock.h"

#include "core/Engine.h"
#include "level/LevelStatusController.h"

namespace ld {

bool miniGameMayOpen(LevelStatusController* level, const std::string& key) {
    if (!level) return true;
    const bool unlocked = prefs().getInt(key) != 0;
    // Remembered, not returned at once, so that the fish counter can pop too.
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

} // namespace ld
