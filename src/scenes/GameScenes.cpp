#include "scenes/GameScenes.h"

#include "core/Engine.h"
#include "core/Resources.h"
#include "scenes/FishTemplates.h"
#include "scenes/GamePlay1.h"
#include "scenes/LevelBuilder.h"
#include "scenes/ShellScenes.h"

namespace ld {

void registerGameScenes(Engine& engine) {
    registerFishTemplates(engine.resources());
    // Build order: the splash first; it opens the scene at index 1.
    engine.registerScene("Splash", buildSplash);
    engine.registerScene("GamePlay1", [](Scene& s) { buildLevel(s, gamePlay1()); });
    engine.registerScene("LevelChooser", buildLevelChooserPlaceholder);
}

} // namespace ld
