#include "scenes/minigames/MiniGameReview.h"

#include "core/Engine.h"
#include "scenes/GamePlay1.h"
#include "scenes/LevelBuilder.h"
#include "scenes/minigames/LevelMiniGame.h"

namespace ld {

void registerMiniGameReviews(Engine& engine) {
    using Kind = LevelDef::MiniGame::Kind;
    auto review = [&engine](const char* name, Kind kind, int pictureArea) {
        LevelDef d = gamePlay1();
        d.sceneName = name;
        d.miniGame = {kind, pictureArea > 0 ? creaturePictures(pictureArea) : std::vector<std::string>{}};
        engine.registerScene(name, [d](Scene& s) { buildLevel(s, d); });
    };
    // The sort game opens once "GamePlay2_Mini" is set, the endless swim once
    // "EndlessReview_Mini" is (or the counters are full).
    review("SortReview", Kind::sort, 2);
    review("EndlessReview", Kind::endless, 0);
}

} // namespace ld
