// The endless swim, in a small level named "GamePlay3". A player in the test taps the way
// a child who keeps the swimmer in the gaps would: whenever it sinks below the middle of
// the next gap (or below the aim it is given).
#include "MiniGameFixture.h"

#include "core/ModalPanels.h"
#include "core/PhysicsBody.h"
#include "core/SequenceScheduler.h"
#include "minigames/EndlessGameBackgroundController.h"
#include "minigames/EndlessGameController.h"
#include "minigames/EndlessGamePlayerMove.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace ld::test {
namespace {

struct EndlessGameTest : MiniGameFixture {
    void SetUp() override {
        MiniGameFixture::SetUp();
        unlock("GamePlay3");
        enter("GamePlay3");
    }
    EndlessGameController* game() { return engine.find("EndlessGame")->getComponent<EndlessGameController>(); }
    GameObject* area() { return engine.find("GameArea"); }
    GameObject* swimmer() { return engine.find("Swimmer"); }
    EndlessGamePlayerMove* player() { return swimmer()->getComponent<EndlessGamePlayerMove>(); }
    GameObject* scroller() { return engine.find("Scroller"); }
    std::vector<GameObject*> live(GameObject* parent) {
        std::vector<GameObject*> out;
        for (auto& c : parent->children())
            if (!c->isDestroyRequested()) out.push_back(c.get());
        return out;
    }
    std::vector<GameObject*> parts() { return live(engine.find("Bottom")); }
    std::vector<GameObject*> obstacles() { return live(engine.find("Obstacles")); }
    std::string score() { return game()->scoreText->text; }

    // The obstacles whose rocks the swimmer has still to get past, nearest first.
    std::vector<GameObject*> ahead() {
        std::vector<GameObject*> out;
        const float x = swimmer()->position().x;
        for (GameObject* o : obstacles())
            if (o->position().x + 1.6f >= x) out.push_back(o);
        std::sort(out.begin(), out.end(),
                  [](GameObject* a, GameObject* b) { return a->position().x < b->position().x; });
        return out;
    }
    GameObject* nextObstacle() {
        auto a = ahead();
        return a.empty() ? nullptr : a.front();
    }
    // One frame of play: a tap (press and release on the frame) when the swimmer sinks
    // below its aim. The aim is the middle of the next gap, or as near the gap after it
    // as is safe while the next one is still to pass; `offset` moves it off the middle of
    // the next gap.
    void play(float offset = 0) {
        auto a = ahead();
        float aim = area()->position().y;
        if (!a.empty()) {
            aim = a[0]->position().y;
            if (offset == 0 && a.size() > 1 && a[1]->position().x - a[0]->position().x < 12)
                aim = std::clamp(a[1]->position().y, aim - 2.9f, aim + 2.4f); // hops overshoot upwards
        }
        aim += offset;
        // A hop rises about 0.9 units: tapping 0.45 below the aim centres the hops on it;
        // a fast fall is caught a little early.
        const float v = swimmer()->getComponent<RigidBody>()->velocity.y;
        if (v < 0.5f && swimmer()->position().y + v * 0.1f < aim - 0.45f) {
            const Vec2 p = screenOf(swimmer()->position() + Vec3{3, 0, 0});
            engine.queuePointerEvent({PointerEvent::Type::down, p.x, p.y});
            engine.queuePointerEvent({PointerEvent::Type::up, p.x, p.y});
        }
        frames(1);
    }
    // Plays until `done` or the game is over, at most `limit` seconds.
    void playUntil(const std::function<bool()>& done, float limit, float offset = 0) {
        for (int f = 0; f < static_cast<int>(limit * 60) && !done() && !player()->isOver(); ++f) play(offset);
    }
};

TEST_F(EndlessGameTest, AGameStartsWithAFreshAreaOnTheViewAndItsOwnMusic) {
    openGame();
    ASSERT_NE(area(), nullptr);
    EXPECT_EQ(area()->parent(), &game()->gameObject());
    EXPECT_EQ(logCount("START"), 1);
    EXPECT_NEAR(area()->position().y, engine.mainCamera()->gameObject().position().y, 1e-4f);
    EXPECT_TRUE(game()->isRunning());
    EXPECT_EQ(engine.find("PauseButton"), nullptr);
    EXPECT_FALSE(move()->enabled());
    EXPECT_EQ(score(), "0");
    frames(2);
    EXPECT_EQ(music(), "Music/endless");
    // A second start while one runs is ignored.
    game()->startGame();
    frames(1);
    EXPECT_EQ(logCount("START"), 1);
    EXPECT_EQ(game()->gameObject().childCount(), 1);
}

TEST_F(EndlessGameTest, TheBottomScrollsAtFiveUnitsASecondAndStandsStillWhilePaused) {
    openGame();
    const float x0 = scroller()->position().x;
    seconds(1.0f);
    EXPECT_NEAR(scroller()->position().x, x0 - 5.0f, 0.2f);
    auto* panels = findAny("Panels")->getComponent<ModalPanels>();
    panels->openPausePanel("pausePanel");
    const Vec3 paused = scroller()->position();
    seconds(1.0f);
    EXPECT_EQ(scroller()->position(), paused);
    EXPECT_FALSE(std::isnan(paused.x));
    panels->closePanel();
    seconds(0.5f);
    EXPECT_LT(scroller()->position().x, paused.x - 2.0f);
}

TEST_F(EndlessGameTest, EachPartEnteredAddsExactlyOnePartAndThreeRocksAtItsSide) {
    openGame();
    int entries = 0;
    GameObject* newest = parts().back();
    for (int f = 0; f < 60 * 40 && !player()->isOver(); ++f) {
        const auto before = obstacles();
        play();
        auto now = parts();
        ASSERT_EQ(now.size(), 2u) << "one part goes for every part that comes";
        if (now.back() == newest) continue;
        ++entries;
        GameObject* entered = now.front();
        GameObject* added = now.back();
        EXPECT_EQ(added->name, "BG");
        EXPECT_NEAR(added->position().x, entered->position().x + EndlessGameBackgroundController::kPartWidth, 1e-3f);
        // Three new obstacles about the new part's x, each a whole number of units up or down.
        std::vector<GameObject*> fresh;
        for (GameObject* o : obstacles())
            if (std::find(before.begin(), before.end(), o) == before.end()) fresh.push_back(o);
        ASSERT_EQ(fresh.size(), 3u);
        const float xs[] = {0, -9, 9};
        for (int k = 0; k < 3; ++k) {
            EXPECT_EQ(fresh[k]->name, "Obstacle");
            EXPECT_NEAR(fresh[k]->position().x, added->position().x + xs[k], 1e-3f);
            const float dy = fresh[k]->position().y - added->position().y;
            EXPECT_NEAR(dy, std::round(dy), 1e-3f);
            EXPECT_LE(std::fabs(dy), 3.0f);
        }
        newest = added;
    }
    EXPECT_FALSE(player()->isOver());
    EXPECT_GE(entries, 3);
}

TEST_F(EndlessGameTest, PassingAGapScoresOnePoint) {
    openGame();
    playUntil([this] { return player()->score >= 1; }, 10);
    EXPECT_EQ(player()->score, 1);
    EXPECT_EQ(score(), "1");
    // No more until the next gap.
    for (int f = 0; f < 30; ++f) play();
    EXPECT_EQ(player()->score, 1);
}

TEST_F(EndlessGameTest, TouchingTheUpperOrLowerRockEndsTheGameAtOnce) {
    struct Case {
        const char* rock;
        float aim; // from the middle of the gap
    };
    for (Case c : {Case{"Up", 4.5f}, Case{"Down", -4.5f}}) {
        SCOPED_TRACE(c.rock);
        enter("GamePlay3");
        openGame();
        GameObject* first = nextObstacle();
        playUntil([] { return false; }, 10, c.aim);
        ASSERT_TRUE(player()->isOver());
        EXPECT_EQ(player()->score, 0);
        // Hit beside the first rock, above or below its gap.
        EXPECT_NEAR(swimmer()->position().x, first->position().x, 2.0f);
        const float dy = swimmer()->position().y - first->position().y;
        EXPECT_GT(c.aim > 0 ? dy : -dy, 2.5f);
        frames(1);
        EXPECT_NE(engine.find("miniGameTry"), nullptr);
        EXPECT_FLOAT_EQ(timeScale(), 0.0f);
        EXPECT_EQ(player()->speed, 0.0f);
        EXPECT_FALSE(scroller()->getComponent<EndlessGameBackgroundController>()->enabled());
        EXPECT_EQ(effect(), "Effects/click") << "the panel's click after the bump";
    }
}

TEST_F(EndlessGameTest, AfterTheGameIsOverTapsDoNothing) {
    openGame();
    playUntil([] { return false; }, 10, 5.0f);
    ASSERT_TRUE(player()->isOver());
    const Vec3 at = swimmer()->position();
    const std::string sound = effect();
    for (int i = 0; i < 3; ++i) tapScreen(screenOf(at + Vec3{4, -3, 0}));
    EXPECT_EQ(swimmer()->getComponent<RigidBody>()->velocity, Vec2{});
    EXPECT_EQ(swimmer()->position(), at);
    EXPECT_EQ(effect(), sound) << "no lift sound";
    EXPECT_EQ(player()->score, 0);
}

TEST_F(EndlessGameTest, PlayAgainStartsANewGameAtZeroAndLeaveGivesTheLevelBack) {
    openGame();
    playUntil([this] { return player()->score >= 2; }, 20);
    ASSERT_EQ(score(), "2");
    playUntil([] { return false; }, 10, 5.0f);
    ASSERT_TRUE(player()->isOver());
    Ref<GameObject> old(area());
    tapUI(*engine.find("miniGameTry")->child(3));
    EXPECT_FLOAT_EQ(timeScale(), 1.0f);
    EXPECT_FALSE(old) << "the old area is gone";
    ASSERT_NE(area(), nullptr);
    EXPECT_EQ(score(), "0");
    EXPECT_EQ(player()->score, 0);
    EXPECT_FALSE(player()->isOver());
    EXPECT_EQ(logCount("STOP"), 1);
    EXPECT_EQ(logCount("START"), 2);
    EXPECT_EQ(engine.find("PauseButton"), nullptr);
    frames(2);
    EXPECT_EQ(music(), "Music/endless");
    playUntil([this] { return player()->score >= 1; }, 10);
    EXPECT_EQ(score(), "1");

    playUntil([] { return false; }, 10, 5.0f);
    ASSERT_TRUE(player()->isOver());
    tapUI(*engine.find("miniGameTry")->child(2));
    frames(1);
    EXPECT_EQ(area(), nullptr);
    EXPECT_FALSE(game()->isRunning());
    EXPECT_EQ(score(), "0");
    EXPECT_TRUE(move()->enabled());
    EXPECT_NE(engine.find("PauseButton"), nullptr);
    EXPECT_FLOAT_EQ(timeScale(), 1.0f);
    frames(2);
    EXPECT_EQ(music(), "Music/main");
}

TEST_F(EndlessGameTest, AnHourOfPlayKeepsTheGameAreaSmall) {
    openGame();
    size_t most = 0;
    int sinceCount = 0;
    const int frames = 60 * 60 * 60;
    for (int f = 0; f < frames && !player()->isOver(); ++f) {
        play();
        if (++sinceCount < 600) continue;
        sinceCount = 0;
        size_t n = 0;
        area()->walk([&n](GameObject&) { ++n; });
        most = std::max(most, n);
        ASSERT_EQ(parts().size(), 2u);
        ASSERT_LE(obstacles().size(), 8u);
    }
    EXPECT_FALSE(player()->isOver()) << "the player in the test stays alive for the hour";
    EXPECT_GE(player()->score, 900);
    EXPECT_LE(most, 40u);
    EXPECT_LE(engine.tweens().count(), 10);
    EXPECT_LE(engine.sequences().count(), 20);
}

} // namespace
} // namespace ld::test
