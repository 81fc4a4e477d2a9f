// Every mini-game opens from the chest once its level is unlocked; a locked one pops the
// counters that are short and stays closed.
#include "MiniGameFixture.h"

#include "minigames/CardGameFlowController.h"
#include "minigames/EndlessGameController.h"
#include "minigames/SortController.h"

namespace ld::test {
namespace {

struct Game {
    const char* scene;
    bool (*shown)(Engine&);
};

bool cardsShown(Engine& e) {
    GameObject* o = e.find("CardGame");
    return o && o->getComponent<CardGameFlowController>()->isShown();
}
bool sortShown(Engine& e) { return e.find("SortGame") != nullptr; }
bool endlessShown(Engine& e) { return e.find("GameArea") != nullptr; }

const Game kGames[] = {{"GamePlay1", cardsShown}, {"GamePlay2", sortShown}, {"GamePlay3", endlessShown}};

struct Progress {
    int objects, fish;
    bool key;
    bool opens, objectsPop, fishPop;
};
const Progress kProgress[] = {
    {2, 9, false, false, true, true},   // both short: both pop
    {3, 9, false, false, false, true},  // only the fish
    {2, 10, false, false, true, false}, // only the objects
    {3, 10, false, true, false, false}, // both full: open even before the key is stored
    {0, 0, true, true, false, false},   // unlocked on an earlier visit
};

struct MiniGameLockTest : MiniGameFixture {};

TEST_F(MiniGameLockTest, TheChestOpensAnUnlockedGameAndPointsAtWhatIsMissingOtherwise) {
    for (const Game& g : kGames)
        for (const Progress& p : kProgress) {
            SCOPED_TRACE(std::string(g.scene) + " objects " + std::to_string(p.objects) + " fish " +
                         std::to_string(p.fish) + " key " + std::to_string(p.key));
            prefs().setInt(keys::objectCount(g.scene), p.objects);
            prefs().setInt(keys::fishCount(g.scene), p.fish);
            prefs().setInt(keys::miniGame(g.scene), p.key ? 1 : 0);
            enter(g.scene);
            openGame();
            EXPECT_EQ(g.shown(engine), p.opens);
            EXPECT_EQ(pulsing(status()->objectCountText), p.objectsPop);
            EXPECT_EQ(pulsing(status()->fishCountText), p.fishPop);
            EXPECT_EQ(move()->enabled(), !p.opens) << "the diver rests while a game shows";
            EXPECT_EQ(engine.find("PauseButton") != nullptr, !p.opens) << "and the back button is away";
            EXPECT_FLOAT_EQ(timeScale(), 1.0f);
        }
}

TEST_F(MiniGameLockTest, TheSortGameGoesByTheSecondLevelsKeyWhereverItIs) {
    // A sort game in another scene still waits for "GamePlay2_Mini".
    registerGameScenes(engine);
    engine.registerScene("GamePlay4", [](Scene& s) {
        buildLevel(s, smallLevel("GamePlay4", LevelDef::MiniGame::Kind::sort, 4));
    });
    unlock("GamePlay4");
    engine.loadSceneNow("GamePlay4");
    frames(3);
    openGame();
    EXPECT_FALSE(sortShown(engine));
    unlock("GamePlay2");
    seconds(1.5f);
    openGame();
    EXPECT_TRUE(sortShown(engine));
}

TEST_F(MiniGameLockTest, ALevelWithoutAGameKeepsItsChestAPicture) {
    registerGameScenes(engine);
    engine.registerScene("GamePlay4", [](Scene& s) {
        buildLevel(s, smallLevel("GamePlay4", LevelDef::MiniGame::Kind::none, 4));
    });
    engine.loadSceneNow("GamePlay4");
    frames(2);
    EXPECT_EQ(engine.find("PlayGame")->getComponent<Button>(), nullptr);
    EXPECT_EQ(engine.find("MiniGameCanvas"), nullptr);
}

} // namespace
} // namespace ld::test
