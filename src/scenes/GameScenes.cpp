#include "scenes/GameScenes.h"

#include "core/Engine.h"
#include "core/Resources.h"
#include "scenes/FishTemplates.h"
#include "scenes/GamePlay1.h"
#include "scenes/GamePlay2.h"
#include "scenes/GamePlay3.h"
#include "scenes/GamePlay4.h"
#include "scenes/LevelBuilder.h"
#include "scenes/LevelChooserScene.h"
#include "scenes/MenuScenes.h"
#include "scenes/ShowcaseScene.h"
#include "scenes/SplashScene.h"
#include "scenes/aquarium/AquariumScene.h"
#include "scenes/collectibles/CollectibleTemplates.h"
#include "scenes/minigames/MiniGameReview.h"
#include "scenes/shell/FishBookScene.h"
#include "scenes/shell/ParentsCornerScene.h"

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
    engine.registerScene("GamePlay2", [](Scene& s) { buildLevel(s, gamePlay2()); });
    engine.registerScene("GamePlay3", [](Scene& s) { buildLevel(s, gamePlay3()); });
    engine.registerScene("GamePlay4", [](Scene& s) { buildLevel(s, gamePlay4()); });
    engine.registerScene("Aquarium", buildAquarium);
    engine.registerScene("FishBook", buildFishBook);
    engine.registerScene("ParentsCorner", buildParentsCorner);
    engine.registerScene("SeeYouLater", buildSeeYouLater);
    // Not part of the game: a review screen, reached with --scene Showcase.
    engine.registerScene("Showcase", buildShowcase);
    registerMiniGameReviews(engine);
}

} // namespace ld
