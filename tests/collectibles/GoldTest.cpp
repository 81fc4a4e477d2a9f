/*
 * Checks gold coins from their placing to their counting. scatter builds a bare scene around one
 * GoldGenerator and returns where its coins landed, while the later tests load a whole level, put
 * the diver on a coin and follow the burst, the label and the stored count. Order matters: the
 * seed, the preferences and the sound clip are set before the scene loads, and frames or seconds
 * must pass before a result can be read.
 */
#include "game/LevelFixture.h"

#include "collectibles/GoldController.h"
#include "collectibles/GoldGenerator.h"
#include "common/LogCapture.h"
#include "core/Audio.h"
#include "core/UIText.h"
#include "progress/Keys.h"

namespace ld::test {
namespace {

struct GoldTest : LevelFixture {
    LogCapture log;
    // A scene with one generator of these settings, run to its first frame.
    std::vector<Vec2> scatter(std::vector<int> counts, std::vector<float> positions, float distance,
                              std::uint32_t seed = 1) {
        registerGameScenes(engine);
        // The builder captures by value because the engine holds it past this statement. Each call
        // registers Field anew with its own settings.
        engine.registerScene("Field", [=](Scene& s) {
            auto* g = s.createObject("Coins")->addComponent<GoldGenerator>();
            g->goldCounts = counts;
            g->positions = positions;
            g->xLeft = -10;
            g->xRight = 10;
            g->distance = distance;
        });
        engine.random().seed(seed);
        engine.loadSceneNow("Field");
        frames(1);
        std::vector<Vec2> out;
        for (auto& c : engine.find("All Golds")->children()) out.push_back(c->position().xy());
        return out;
    }
    Text* coinLabel() { return engine.find("GoldController")->getComponent<GoldController>()->coinText.get(); }
    std::vector<GameObject*> coins() {
        std::vector<GameObject*> out;
        engine.forEachLive([&out](GameObject& o) {
            // A coin already marked for destruction may still be visited, so it is skipped.
            if (o.name == "Gold(Clone)" && !o.isDestroyRequested()) out.push_back(&o);
        });
        return out;
    }
    void park(Vec3 where) {
        diver()->setPosition(where);
        // The destination moves along with the diver, so no earlier target draws it away from the
        // spot.
        move()->destination = where;
    }
};

TEST_F(GoldTest, CoinsFillTheirBandsAndKeepTheirDistance) {
    for (std::uint32_t seed = 1; seed <= 100; ++seed) {
        SCOPED_TRACE(seed);
        auto at = scatter({3, 2}, {0, 4, 8}, 2.5f, seed);
        ASSERT_EQ(at.size(), 5u);
        for (size_t i = 0; i < at.size(); ++i) {
            // Coins come in band order: with counts 3 and 2, indexes 0 to 2 lie between 0 and 4,
            // and indexes 3 and 4 between 4 and 8.
            EXPECT_GE(at[i].y, i < 3 ? 0.0f : 4.0f);
            EXPECT_LE(at[i].y, i < 3 ? 4.0f : 8.0f);
            EXPECT_GE(at[i].x, -10.0f);
            EXPECT_LE(at[i].x, 10.0f);
            for (size_t j = 0; j < i; ++j) EXPECT_GE(distance(at[i], at[j]), 2.5f);
        }
    }
}

TEST_F(GoldTest, BandsWithoutCoinsOrWithoutLimitsPlaceNone) {
    EXPECT_TRUE(scatter({4}, {3}, 1).empty()) << "one limit is no band";
    EXPECT_EQ(scatter({0, 2}, {0, 4, 8}, 1).size(), 2u) << "a band of 0 coins is skipped";
    EXPECT_TRUE(scatter({}, {0, 4}, 1).empty()) << "no count for the band";
}

// A spacing that leaves no room must end the placing, not hang the level.
TEST_F(GoldTest, ASpacingWithoutRoomGivesUpWithALogLine) {
    // The band is 20 wide and 4 high, so no two points in it are even 21 apart. The first coin
    // fits, and each of the other four gives one log line.
    auto at = scatter({5}, {0, 4}, 100);
    EXPECT_EQ(at.size(), 1u);
    EXPECT_EQ(log.countStartingWith("Gold - no room"), 4);
}

TEST_F(GoldTest, ACoinCountsWhenItsParticleArrivesAndIsStoredAtOnce) {
    prefs().setInt(std::string(keys::kCoinCount), 12);
    prefs().setInt("Sound", 1);
    auto clip = std::make_shared<AudioClip>();
    clip->length = 0.5f;
    engine.resources().addClip("Effects/coin", clip);
    load();
    frames(2);
    EXPECT_EQ(coinLabel()->text, "12");
    auto all = coins();
    ASSERT_GE(all.size(), 2u);
    // Two coins in quick succession.
    park(all[0]->position());
    frames(3);
    EXPECT_TRUE(all[0]->isDestroyRequested() || !all[0]->isLive());
    GameObject* spark = engine.find("CoinSpark(Clone)");
    ASSERT_NE(spark, nullptr) << "the coin bursts";
    EXPECT_TRUE(spark->getComponent<AudioSource>()->isPlaying()) << "with its sound while sound is on";
    // The second coin is touched before the first has counted; both arrive within the 1.1 s below,
    // taking 12 to 14.
    park(all[1]->position());
    frames(3);
    EXPECT_EQ(coinLabel()->text, "12") << "nothing counts at the touch";
    seconds(1.1f);
    EXPECT_EQ(coinLabel()->text, "14");
    EXPECT_EQ(prefs().getInt(std::string(keys::kCoinCount)), 14);
    seconds(1);
    EXPECT_EQ(engine.find("CoinSparkMove(Clone)"), nullptr) << "the particles are gone";
    EXPECT_EQ(engine.find("CoinSpark(Clone)"), nullptr) << "so are the bursts";
}

TEST_F(GoldTest, WithSoundOffTheBurstIsSilentAndTheCoinStillCounts) {
    prefs().setInt("Sound", 0);
    load();
    frames(2);
    auto all = coins();
    ASSERT_FALSE(all.empty());
    park(all[0]->position());
    frames(3);
    GameObject* spark = engine.find("CoinSpark(Clone)");
    ASSERT_NE(spark, nullptr);
    EXPECT_FALSE(spark->getComponent<AudioSource>()->isPlaying());
    seconds(1.1f);
    // With no count stored beforehand, the first coin makes 1.
    EXPECT_EQ(prefs().getInt(std::string(keys::kCoinCount)), 1);
}

} // namespace
} // namespace ld::test
