// What every mini-game does to its level: it opens from the chest once the level is
// unlocked (a locked one pops the counters that are short and stays closed), and while it
// shows, the diver rests, the back button is away and so are the fish.
#include "MiniGameFixture.h"

#include "minigames/CardGameFlowController.h"
#include "minigames/EndlessGameController.h"
#include "minigames/SortController.h"

#include "core/ModalPanels.h"
#include "core/UIImage.h"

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

struct MiniGameLevelTest : MiniGameFixture {
    // Ends the game the way its own buttons would.
    void closeGame(const char* scene) {
        if (std::string(scene) == "GamePlay3")
            findAny("EndlessGame")->getComponent<EndlessGameController>()->closeGame();
        else
            tapUI(*engine.find("CloseGame"));
    }
};

TEST_F(MiniGameLevelTest, TheChestOpensAnUnlockedGameAndPointsAtWhatIsMissingOtherwise) {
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

TEST_F(MiniGameLevelTest, TheSortGameGoesByTheSecondLevelsKeyWhereverItIs) {
    // A sort game in another scene still waits for "GamePlay2_Mini".
    registerGameScenes(engine);
    engine.registerScene("GamePlay4",
                         [](Scene& s) { buildLevel(s, smallLevel("GamePlay4", LevelDef::MiniGame::Kind::sort, 4)); });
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

TEST_F(MiniGameLevelTest, ALevelWithoutAGameKeepsItsChestAPicture) {
    registerGameScenes(engine);
    engine.registerScene("GamePlay4",
                         [](Scene& s) { buildLevel(s, smallLevel("GamePlay4", LevelDef::MiniGame::Kind::none, 4)); });
    engine.loadSceneNow("GamePlay4");
    frames(2);
    EXPECT_EQ(engine.find("PlayGame")->getComponent<Button>(), nullptr);
    EXPECT_EQ(engine.find("MiniGameCanvas"), nullptr);
}

TEST_F(MiniGameLevelTest, WhileAGameShowsTheFishAreAwayAndNoTapReachesThem) {
    for (const Game& g : kGames) {
        SCOPED_TRACE(g.scene);
        unlock(g.scene);
        enter(g.scene);
        seconds(2.0f); // the fish are out
        auto fish = swimmingFish();
        ASSERT_FALSE(fish.empty());
        // A fish still talking when the game opens is silenced, not left slowed.
        Ref<FishItem> talker(fish.front());
        giveVoice(talker->name, 5.0f);
        tapWorld(talker->gameObject().position());
        ASSERT_TRUE(talker->isTalking());
        const int found = status()->fishCount;
        openGame();
        ASSERT_TRUE(g.shown(engine));
        EXPECT_EQ(engine.find("FishController"), nullptr);
        EXPECT_FALSE(talker->isTalking());
        // Taps all over the screen, row by row from the counters and the strip under them
        // (but not on the game's close button; an endless swimmer tapped high enough
        // ends its game, and then the taps stop).
        for (int y = 40; y < 768; y += 120)
            for (int x = 40; x < 1366; x += 160) {
                if (x > 1100 && y < 260) continue;
                if (!g.shown(engine) || engine.find("miniGameTry")) break;
                tapScreen({static_cast<float>(x), static_cast<float>(y)});
            }
        EXPECT_EQ(status()->fishCount, found);
        if (engine.find("miniGameTry")) findAny("Panels")->getComponent<ModalPanels>()->closePanel();
        closeGame(g.scene);
        frames(2);
        EXPECT_NE(engine.find("FishController"), nullptr);
        EXPECT_FALSE(talker->isTalking());
        EXPECT_TRUE(talker->gameObject().activeInHierarchy());
        seconds(1.5f);
        EXPECT_EQ(talker->gameObject().localScale(), talker->realScale) << "back to its size";
    }
}

} // namespace
} // namespace ld::test
