#include "scenes/GameScenes.h"

#include "core/Engine.h"
#include "core/Resources.h"
#include "scenes/FishTemplates.h"
#include "scenes/GamePlay1.h"
#include "scenes/LevelBuilder.h"
#include "scenes/LevelChooserScene.h"
#include "scenes/MenuScenes.h"
#include "scenes/PlaceholderScenes.h"
#include "scenes/ShowcaseScene.h"
#include "scenes/SplashScene.h"
#include "scenes/aquarium/AquariumScene.h"
#include "scenes/collectibles/CollectibleTemplates.h"
#include "scenes/minigames/MiniGameReview.h"

namespace ld {

void registerGameScenes(Engine& engine) {
    registerFishTemplates(engine.resources());
    registerCollectibleTemplates(engine.resources());
    // Build order: the splash first; it opens the scene at index 1.
    engine.registerScene("Splash", buildSplash);
    engine.registerScene("Menu", buildMenu);
    engine.registerScene("CharacterChooser", buildCharacterChooser);
    engine.registerScene("LevelChooser", buildLevelChooser);
    engine.registerScene("GamePlay1", [](Scene& s) { buildLevel(s, gamePlay1()); });
    // The later areas stand in until they are built.
    engine.registerScene("GamePlay2", [](Scene& s) { buildAreaPlaceholder(s, "Kelp Forest"); });
    engine.registerScene("GamePlay3", [](Scene& s) { buildAreaPlaceholder(s, "Open Ocean"); });
    engine.registerScene("GamePlay4", [](Scene& s) { buildAreaPlaceholder(s, "Deep Sea"); });
    engine.registerScene("Aquarium", buildAquarium);
    // Not part of the game: a review screen, reached with --scene Showcase.
    engine.registerScene("Showcase", buildShowcase);
    registerMiniGameReviews(engine);
}

} // namespace ld
