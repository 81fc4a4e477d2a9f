#include "scenes/GameScenes.h"

#include "core/Engine.h"
#include "core/Resources.h"
#include "progress/GameLanguage.h"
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

namespace {
// Each scene is built in the language stored at that moment, so a changed choice shows
// from the next scene on (the grown-ups' corner stores it and reloads its scene).
Engine::SceneBuilder inStoredLanguage(Engine::SceneBuilder build) {
    return [build = std::move(build)](Scene& s) {
        Engine& e = Engine::current();
        e.resources().setLanguage(storedLanguage(e.prefs()));
        build(s);
    };
}
} // namespace

void registerGameScenes(Engine& engine) {
    registerFishTemplates(engine.resources());
    registerCollectibleTemplates(engine.resources());
    auto add = [&engine](const std::string& name, Engine::SceneBuilder build) {
        engine.registerScene(name, inStoredLanguage(std::move(build)));
    };
    // Build order: the splash first; it opens the scene at index 1.
    add("Splash", buildSplash);
    add("Menu", buildMenu);
    add("CharacterChooser", buildCharacterChooser);
    add("LevelChooser", buildLevelChooser);
    add("GamePlay1", [](Scene& s) { buildLevel(s, gamePlay1()); });
    add("GamePlay2", [](Scene& s) { buildLevel(s, gamePlay2()); });
    add("GamePlay3", [](Scene& s) { buildLevel(s, gamePlay3()); });
    add("GamePlay4", [](Scene& s) { buildLevel(s, gamePlay4()); });
    add("Aquarium", buildAquarium);
    add("FishBook", buildFishBook);
    add("ParentsCorner", buildParentsCorner);
    add("SeeYouLater", buildSeeYouLater);
    // Not part of the game: a review screen, reached with --scene Showcase.
    add("Showcase", buildShowcase);
    registerMiniGameReviews(engine);
}

} // namespace ld
