// The schools of small fish, the balloon fish, the starfish and the oysters, in real
// levels: when schools come and where, how a tapped school flees, the balloon fish's
// one puff at a time, and the starfish's and oysters' rounds.
#include "LevelFixture.h"

#include "core/ModalPanels.h"
#include "core/Sprite.h"
#include "level/BaloonFishController.h"
#include "level/FishGroupController.h"
#include "level/FishGroupItem.h"
#include "level/SmoothCamera2D.h"
#include "level/SpringAnim.h"
#include "level/StarFishController.h"

#include <cmath>
#include <set>

namespace ld::test {
namespace {

// Runs real levels in small steps of time and checks sea life by what can be read from outside:
// positions, scale, active children and how often an Animator trigger was fired. The helpers here
// find the schools and pin the diver, whose height decides where the next school comes;
// BalloonFishTest builds on them with a level and a fish of its own. Timed tests note the moment a
// trigger count rises and compare the gaps, with a frame or so of slack. A school's name or
// pointer holds only while that school lives, so tests look schools up again after waiting.
struct SeaLifeTest : LevelFixture {
    GameObject* controllerObject() { return engine.find("FishGroupController"); }
    FishGroupController* controller() { return controllerObject()->getComponent<FishGroupController>(); }
    // A school whose destruction has been requested may still hang under the controller; it is
    // left out here, so counts and name lookups treat it as gone at once.
    std::vector<GameObject*> schools() {
        std::vector<GameObject*> out;
        for (auto& c : controllerObject()->children())
            if (!c->isDestroyRequested()) out.push_back(c.get());
        return out;
    }
    GameObject* school(const std::string& name) {
        for (GameObject* s : schools())
            if (s->name == name) return s;
        return nullptr;
    }
    // The diver held still where a test puts it: neither its own movement nor its bob moves it.
    void holdDiverAt(Vec3 p) {
        // Both components go off before the position is set, and nothing here turns them on again.
        // Further calls in the same test therefore just move the diver to a new height.
        move()->setEnabled(false);
        diver()->getComponent<SpringAnim>()->setEnabled(false);
        diver()->setPosition(p);
    }
    float edge(bool right) {
        auto* cam = engine.mainCamera()->gameObject().getComponent<SmoothCamera2D>();
        return (right ? cam->rightPoint : cam->leftPoint)->position().x;
    }
};

TEST_F(SeaLifeTest, ASchoolEntersAtTheDiversHeightAtOneEdgeAndIsGoneAtTheOther) {
    load("GamePlay2");
    frames(1);
    auto all = schools();
    ASSERT_EQ(all.size(), 1u) << "the first school comes on the first frame";
    GameObject* s = all[0];
    auto* item = s->getComponent<FishGroupItem>();
    EXPECT_EQ(s->name, "Group0");
    const Vec3 p = s->position();
    EXPECT_NEAR(p.y, diver()->position().y, 0.05f);
    EXPECT_FLOAT_EQ(p.z, -1.0f);
    // A negative x scale means the school swims left. It then starts at edge(true), the right
    // marker, and ends at edge(false), the left one; otherwise the two swap.
    const bool toLeft = s->localScale().x < 0;
    EXPECT_NEAR(item->startPos.x, edge(toLeft), 0.05f) << "it starts on the edge it faces away from";
    EXPECT_FLOAT_EQ(item->endPos.x, edge(!toLeft));
    EXPECT_TRUE(item->startFlag);

    // The Ref turns false when the school is destroyed, so the loop can watch for its end. The
    // plain pointer s could not tell and must not be used after that.
    Ref<GameObject> first(s);
    holdDiverAt(diver()->position()); // later schools would come at this height: dropped
    float lastX = p.x;
    for (int i = 0; i < 60 * 20 && first; ++i) {
        frames(1);
        EXPECT_LE(schools().size(), 1u) << "no second school as close as the first";
        // The frame just run may have been the school's last, so this is asked again before its
        // position is read.
        if (!first) break;
        const float x = first->position().x;
        EXPECT_TRUE(toLeft ? x <= lastX : x >= lastX) << "straight on, towards the far edge";
        lastX = x;
    }
    EXPECT_FALSE(first) << "gone once it reaches the far edge";
}

// Height spacing at each try, and names that come free again.
TEST_F(SeaLifeTest, ADueSchoolTooCloseToAnotherIsDroppedAndFreedNamesAreUsedAgain) {
    load("GamePlay1");
    holdDiverAt({0, 0, 0});
    // With a wait of one second, each seconds(1.0f) below gives the controller time for a new try.
    controller()->waitTime = 1;
    frames(1);
    ASSERT_NE(school("Group0"), nullptr);

    // Group0 came at height 0, so this height is 0.3 short of the required distance. The try must
    // be dropped without setting stopOperation, or the later schools of this test would not come.
    holdDiverAt({0, -controller()->fishGroupDiff + 0.3f, 0}); // too close to Group0
    seconds(1.0f);
    EXPECT_EQ(schools().size(), 1u);
    EXPECT_FALSE(controller()->stopOperation);

    holdDiverAt({0, -3.0f, 0});
    seconds(1.0f);
    ASSERT_NE(school("Group1"), nullptr);

    // Group1 still lives while Group0 goes, so the next school must fill the gap instead of
    // counting on to Group2. The height of -6 proves that the school found is the new one, since
    // the old Group0 swam at 0.
    engine.destroy(school("Group0"));
    holdDiverAt({0, -6.0f, 0});
    seconds(1.0f);
    GameObject* reused = school("Group0");
    ASSERT_NE(reused, nullptr) << "the smallest free number";
    EXPECT_NEAR(reused->position().y, -6.0f, 0.05f);
    EXPECT_NE(school("Group1"), nullptr);
}

// A diver past the right marker (in the cave): a school never starts or ends beside it.
TEST_F(SeaLifeTest, PastAMarkerTheEdgeOnTheDiversFarSideIsTakenThreeTimesAsFar) {
    load("GamePlay1");
    controller()->waitTime = 1;
    const float left = edge(false), right = edge(true);
    std::set<bool> directions;
    for (int i = 0; i < 12; ++i) {
        // Each try is three units lower than the one before, from 0 down to -33, so that schools
        // still swimming do not cause the new one to be dropped for being too close.
        holdDiverAt({right + 3.0f, -3.0f * static_cast<float>(i), 0});
        seconds(1.0f);
        // Takes the newest school, which relies on new ones being added at the end of the
        // controller's children.
        GameObject* s = schools().back();
        auto* item = s->getComponent<FishGroupItem>();
        const bool toLeft = s->localScale().x < 0;
        directions.insert(toLeft);
        // The diver is past the right marker, so only that side moves out. With right at 10, a
        // school to the left would start at 30 and one to the right would end at 30; the left edge
        // stays as it is.
        EXPECT_FLOAT_EQ(item->startPos.x, toLeft ? 3 * right : left);
        EXPECT_FLOAT_EQ(item->endPos.x, toLeft ? left : 3 * right);
    }
    // The direction varies between tries. Without both having come up, one half of the checks
    // above would never have run.
    EXPECT_EQ(directions.size(), 2u) << "both ways came up";
}

TEST_F(SeaLifeTest, ATappedSchoolTurnsBackHurriesOnceAndRisesWithEveryTap) {
    load("GamePlay1");
    holdDiverAt({0, -2.0f, 0});
    seconds(3.0f); // well inside the view
    GameObject* s = school("Group0");
    ASSERT_NE(s, nullptr);
    auto* item = s->getComponent<FishGroupItem>();
    const int fish = static_cast<int>(s->child(0)->children().size());
    const float speed = item->speedConst, facing = s->localScale().x;

    // A miss must change nothing: not the facing, not the startled child, and not the target,
    // which is still the far edge.
    tapWorld(s->position() + Vec3{0, 3.0f, 0}); // above its touch area
    EXPECT_FLOAT_EQ(s->localScale().x, facing);
    EXPECT_FALSE(s->child(1)->activeSelf());
    EXPECT_FLOAT_EQ(item->finalPos.x, item->endPos.x);

    tapWorld(s->position());
    EXPECT_FLOAT_EQ(s->localScale().x, -facing) << "turned";
    EXPECT_TRUE(s->child(1)->activeSelf()) << "startled";
    // The first tap multiplies the speed by 1.1 for each fish in the school: five fish give 1.1^5,
    // about 1.61 times the old speed.
    EXPECT_NEAR(item->speedConst, speed * std::pow(1.1f, static_cast<float>(fish)), 1e-3f);
    for (auto& f : s->child(0)->children())
        EXPECT_FLOAT_EQ(f->getComponent<Animator>()->getFloat("speed"), FishGroupItem::kStartledAnimSpeed);
    EXPECT_FLOAT_EQ(item->finalPos.x, item->startPos.x) << "back where it came from";
    // The new target lies on the starting edge but 2 to 5 units above the starting height, so the
    // school leaves on a slant.
    const float rise = item->finalPos.y - item->startPos.y;
    EXPECT_GE(rise, 2.0f);
    EXPECT_LE(rise, 5.0f);

    const float hurried = item->speedConst;
    seconds(0.5f);
    const float before = s->position().x;
    seconds(0.5f);
    // The product is positive when the distance just swum has the same sign as the way from end to
    // start. With a start at -10 and an end at 10 that way is -20, so the step must be negative
    // too.
    EXPECT_TRUE((s->position().x - before) * (item->startPos.x - item->endPos.x) > 0) << "swimming back";

    tapWorld(s->position());
    EXPECT_FLOAT_EQ(s->localScale().x, facing) << "turned again";
    EXPECT_FLOAT_EQ(item->speedConst, hurried) << "no faster than after the first tap";
    EXPECT_FLOAT_EQ(item->finalPos.x, item->endPos.x);
    // The rise is measured from endPos again, not from the target of the first tap, so it has the
    // same range of 2 to 5.
    EXPECT_GE(item->finalPos.y - item->endPos.y, 2.0f);
    EXPECT_LE(item->finalPos.y - item->endPos.y, 5.0f);
}

TEST_F(SeaLifeTest, TheFishOfASchoolStartSwimmingWithinASecondOutOfStep) {
    load("GamePlay1");
    frames(1);
    GameObject* s = school("Group0");
    ASSERT_NE(s, nullptr);
    std::vector<Animator*> fish;
    for (auto& f : s->child(0)->children()) fish.push_back(f->getComponent<Animator>());
    // Holds the frame in which each fish was first seen swimming; 0 stands for not yet.
    std::vector<std::uint64_t> started(fish.size(), 0);
    // One second at 60 frames, and two frames of slack.
    for (int i = 0; i < 62; ++i) {
        frames(1);
        for (size_t k = 0; k < fish.size(); ++k)
            if (started[k] == 0 && fish[k]->triggerCount("swim") > 0) started[k] = Time::frameCount();
    }
    for (size_t k = 0; k < fish.size(); ++k) EXPECT_EQ(fish[k]->triggerCount("swim"), 1) << "fish " << k;
    // Distinct start frames are counted. A fish that had not started would add a 0 and make the
    // starts look spread, which is why the trigger counts are checked first.
    EXPECT_GT(std::set<std::uint64_t>(started.begin(), started.end()).size(), 1u) << "not all in the same frame";
}

// Loads the third area and keeps the balloon fish and its Animator for the whole test. The
// pointers belong to this load, so a test must not load another level and go on using them.
struct BalloonFishTest : SeaLifeTest {
    GameObject* balloon = nullptr;
    Animator* anim = nullptr;
    void SetUp() override {
        load("GamePlay3");
        frames(2);
        balloon = engine.find("Fish30");
        ASSERT_NE(balloon, nullptr);
        ASSERT_EQ(balloon->tag, "StaticItem");
        anim = balloon->getComponent<Animator>();
    }
    void tapBalloon() { tapWorld(balloon->position()); }
    GameObject* puffed() { return balloon->findChild("Puffed"); }
};

TEST_F(BalloonFishTest, ATapPuffsItUpAndTheNextIsTakenOnlyAfterItHasLetTheAirOut) {
    tapWorld(balloon->position() + Vec3{0, 3.0f, 0});
    EXPECT_EQ(anim->triggerCount("swim"), 0) << "a tap beside it";

    tapBalloon();
    EXPECT_EQ(anim->triggerCount("swim"), 1);
    EXPECT_TRUE(puffed()->activeSelf());
    EXPECT_FLOAT_EQ(balloon->getComponent<SpriteRenderer>()->color.a, 0.0f) << "the round ball takes its place";

    seconds(2.0f);
    tapBalloon(); // within its long animation
    EXPECT_EQ(anim->triggerCount("swim"), 1);
    // Two frames less than three seconds: with the two seconds before, this ends around the
    // five-second mark, where swimR must have fired once.
    seconds(3.0f - 2.0f / 60);
    EXPECT_EQ(anim->triggerCount("swimR"), 1) << "five seconds after the puff";
    seconds(1.3f);
    EXPECT_FALSE(puffed()->activeSelf()) << "back to its own shape";
    EXPECT_FLOAT_EQ(balloon->getComponent<SpriteRenderer>()->color.a, 1.0f);
    // Looking normal and being ready are separate moments. The shape is back 1.3 seconds after the
    // air starts to go out, but a tap is still refused; after 0.3 seconds more it is taken.
    EXPECT_FALSE(balloon->getComponent<BaloonFishController>()->ready) << "still settling";
    tapBalloon();
    EXPECT_EQ(anim->triggerCount("swim"), 1);

    seconds(0.3f);
    EXPECT_TRUE(balloon->getComponent<BaloonFishController>()->ready);
    tapBalloon();
    EXPECT_EQ(anim->triggerCount("swim"), 2) << "it plays again";
    EXPECT_TRUE(puffed()->activeSelf());
}

TEST_F(BalloonFishTest, TapsWhileAPanelHasTheGamePausedLeaveTheSchoolsAndTheBalloonFishAlone) {
    holdDiverAt({0, -2.0f, 0});
    seconds(3.0f);
    GameObject* s = school("Group0");
    ASSERT_NE(s, nullptr);
    const float facing = s->localScale().x;
    auto* panels = engine.find("Canvas")->findChild("Panels")->getComponent<ModalPanels>();
    panels->openPausePanel("pausePanel");
    frames(1);
    // Makes sure the panel is really up. Otherwise the taps below could leave things unchanged for
    // some other reason and the test would prove nothing.
    ASSERT_TRUE(panels->isPanelShown("pausePanel"));
    tapWorld(s->position());
    tapBalloon();
    EXPECT_FLOAT_EQ(s->localScale().x, facing);
    EXPECT_FALSE(s->child(1)->activeSelf());
    EXPECT_EQ(anim->triggerCount("swim"), 0);
    EXPECT_TRUE(balloon->getComponent<BaloonFishController>()->ready);
}

TEST_F(SeaLifeTest, AStarfishCrawlsForTwoSecondsAndRestsAtMostFiveBetween) {
    load("GamePlay1");
    GameObject* star = engine.find("Star0");
    ASSERT_NE(star, nullptr);
    auto* anim = star->getComponent<Animator>();
    const Vec3 home = star->position();
    std::vector<double> swims, stops;
    std::vector<float> offsets; // how far from home each burst ended
    // Trigger counts only grow, so a count above the last one seen marks the frame in which a
    // burst began or ended.
    int seenSwim = 0, seenStop = 0;
    // Sixteen seconds are enough for two full rounds at their slowest: 1 before the first burst, 2
    // crawling, 5 resting and 2 crawling make 10.
    for (int i = 0; i < 60 * 16; ++i) {
        frames(1);
        if (anim->triggerCount("swim") > seenSwim) {
            seenSwim = anim->triggerCount("swim");
            swims.push_back(Time::time());
        }
        if (anim->triggerCount("stop") > seenStop) {
            seenStop = anim->triggerCount("stop");
            stops.push_back(Time::time());
            offsets.push_back(star->position().x - home.x);
        }
    }
    ASSERT_GE(stops.size(), 2u) << "two rounds at least";
    EXPECT_LE(swims[0], 1.0 + 1.0 / 60) << "the first burst within a second of the start";
    for (size_t i = 0; i < stops.size(); ++i) {
        EXPECT_NEAR(stops[i] - swims[i], 2.0, 1.5 / 60) << "burst " << i;
        // The recording can end during a rest, and then the last stop has no burst after it to
        // compare with.
        if (i + 1 < swims.size()) {
            EXPECT_GE(swims[i + 1] - stops[i], 0.0);
            EXPECT_LE(swims[i + 1] - stops[i], 5.0 + 1.0 / 60) << "rest " << i;
        }
    }
    // The first burst may go either way, hence the absolute value. The second must undo it: 0.4
    // out, then back to about 0, so that the starfish does not wander off over time.
    EXPECT_NEAR(std::fabs(offsets[0]), 0.4f, 0.05f) << "it moved";
    EXPECT_NEAR(offsets[1], 0.0f, 0.05f) << "and came back, keeping to its spot";
}

TEST_F(SeaLifeTest, AnOysterOpensLetsOutBubblesAlreadyUnderWayClosesAndStartsAgain) {
    load("GamePlay1");
    GameObject* oyster = engine.find("Oyster0");
    ASSERT_NE(oyster, nullptr);
    auto* anim = oyster->getComponent<Animator>();
    auto* bubbles = oyster->child(2)->getComponent<ParticleSystem>();
    GameObject* hinge = oyster->child(1);
    // Times of one round, with -1 for a step not yet reached; the recording below uses that to
    // tell which step the oyster is in.
    struct Round {
        double open = -1, bubbles = -1, close = -1;
        float oldestBubble = 0;
        float lidWhileOpen = 0;
    };
    std::vector<Round> rounds;
    int seenSwim = 0, seenStop = 0;
    bool wasPlaying = false;
    // The slowest two rounds take 11 seconds: 1 until the first opening, 2 open, 6 until the next
    // opening and 2 open again.
    for (int i = 0; i < 60 * 17; ++i) {
        frames(1);
        if (anim->triggerCount("swim") > seenSwim) {
            seenSwim = anim->triggerCount("swim");
            rounds.push_back({});
            rounds.back().open = Time::time();
        }
        // Only the change from not playing to playing counts. The ages are read in that same
        // frame, where a burst starting from nothing would hold no bubble older than a second.
        if (!rounds.empty() && bubbles->isPlaying() && !wasPlaying) {
            rounds.back().bubbles = Time::time();
            for (const auto& p : bubbles->particles())
                rounds.back().oldestBubble = std::max(rounds.back().oldestBubble, p.age);
        }
        wasPlaying = bubbles->isPlaying();
        // Overwritten each frame from the first bubbles on, so what remains is the angle in the
        // frame where closing is triggered, before the lid has come down.
        if (!rounds.empty() && rounds.back().bubbles > 0 && rounds.back().close < 0)
            rounds.back().lidWhileOpen = hinge->localEulerAngles().z;
        if (anim->triggerCount("stop") > seenStop) {
            seenStop = anim->triggerCount("stop");
            rounds.back().close = Time::time();
        }
    }
    ASSERT_GE(rounds.size(), 2u);
    EXPECT_LE(rounds[0].open, 1.0 + 1.0 / 60);
    // A third round may have begun before the recording ended and be incomplete, so only the first
    // two are judged.
    for (size_t i = 0; i < 2; ++i) {
        const Round& r = rounds[i];
        EXPECT_NEAR(r.bubbles - r.open, 1.0, 1.5 / 60) << "round " << i;
        EXPECT_GT(r.oldestBubble, 1.0f) << "a burst already under way";
        EXPECT_NEAR(r.close - r.bubbles, 1.0, 1.5 / 60);
        EXPECT_NEAR(r.lidWhileOpen, 30.0f, 1.0f) << "the lid stands open";
    }
    const double gap = rounds[1].open - rounds[0].close;
    EXPECT_GE(gap, 5.0 - 1.0 / 60) << "closed for five seconds";
    EXPECT_LE(gap, 6.0 + 1.0 / 60) << "and the next round's pause of up to a second";
}

} // namespace
} // namespace ld::test
