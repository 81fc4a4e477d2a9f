/*
 * Runs tweens through whole engine frames and checks the values they leave on objects, when their
 * completions run, and what replaces, pauses or ends them. The fixture loads an empty scene,
 * make() adds objects and run() steps the engine; a tween advances only inside those frames, so a
 * property keeps its value between the Tween call and the next step. With linear curves and steps
 * of 1/16 s, expected values can often be compared exactly. Callbacks write to locals by
 * reference, so inside a loop a tween has to be gone before the locals of its round are.
 */
#include "core/Engine.h"
#include "core/GameObject.h"
#include "core/Sprite.h"
#include "core/Tween.h"
#include "core/TweenPreset.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace ld;

namespace {

// 1/16 s is exact in binary, so elapsed times land exactly where the tests say.
constexpr float kStep = 1.0f / 16;

struct TweenTest : ::testing::Test {
    Engine engine;

    // The scene builders are empty because the tests create their own objects. "Other" exists so
    // that a test can leave "Sea".
    void SetUp() override {
        engine.registerScene("Sea", [](Scene&) {});
        engine.registerScene("Other", [](Scene&) {});
        engine.loadSceneNow("Sea");
    }
    GameObject* make(const std::string& name, GameObject* parent = nullptr) {
        return engine.createObject(name, parent);
    }
    // Runs frames of `dt` covering `seconds`.
    void run(float seconds, float dt = kStep) {
        // Rounded, because the quotient may fall just short of a whole number: 0.9 s in steps of
        // 1/60 s has to give 54 frames, not 53.
        const int n = static_cast<int>(std::lround(seconds / dt));
        for (int i = 0; i < n; ++i) engine.frame(dt);
    }
    // Linear progress keeps the expected values easy to work out: 0.25 s into a 1 s move from 0 to
    // 4, x is 1.
    static TweenOptions linear(float time) {
        TweenOptions o;
        o.time = time;
        o.easing = Ease::linear;
        return o;
    }
};

void expectVecNear(Vec3 a, Vec3 b, float tol = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

// ---- ends -------------------------------------------------------------------------

TEST_F(TweenTest, EveryKindEndsExactlyAtItsTargetWhateverTheCurve) {
    // Overshooting and never-quite-arriving curves, at the 60 fps frame time the game uses.
    const Ease curves[] = {Ease::easeOutExpo, Ease::easeOutElastic, Ease::easeOutBack, Ease::easeOutBounce,
                           Ease::easeInOutQuad, Ease::spring};
    for (Ease e : curves) {
        SCOPED_TRACE(easeName(e));
        auto* o = make("o");
        auto* sprite = o->addComponent<SpriteRenderer>();
        o->setPosition({0.3f, -1.7f, 0});
        TweenOptions opts;
        opts.time = 0.7f;
        opts.easing = e;
        const Vec3 pos{1.1f, 2.3f, -0.7f}, scale{1.5f, 0.35f, 1.0f}, angles{0, 0, 33.3f};
        float last = -1;
        Tween::moveTo(o, pos, opts);
        Tween::scaleTo(o, scale, opts);
        Tween::rotateTo(o, angles, opts);
        Tween::fadeTo(o, 0.2f, opts);
        Tween::valueTo(o, 3.0f, 97.1f, [&last](float v) { last = v; }, opts);
        // 0.7 s is 42 frames, so 54 take the tweens well past their end, even if rounding costs a
        // frame.
        run(0.9f, 1.0f / 60);
        EXPECT_FALSE(Tween::isRunning(o));
        // These comparisons have no tolerance: the last step has to set the target itself, since a
        // value worked out from start, distance and curve can miss it by a rounding error.
        EXPECT_EQ(o->position(), pos);
        EXPECT_EQ(o->localScale(), scale);
        EXPECT_EQ(o->localRotation(), Quat::euler(angles).normalized());
        EXPECT_EQ(sprite->color.a, 0.2f);
        EXPECT_EQ(last, 97.1f);
    }
}

TEST_F(TweenTest, ZeroDurationEndsOnTheNextFrame) {
    auto* o = make("o");
    bool done = false;
    TweenOptions opts;
    opts.time = 0;
    opts.onComplete = [&done] { done = true; };
    Tween::scaleTo(o, {2, 2, 2}, opts);
    EXPECT_EQ(o->localScale(), Vec3::one()); // nothing happens before the tween step
    engine.frame(kStep);
    EXPECT_EQ(o->localScale(), (Vec3{2, 2, 2}));
    EXPECT_TRUE(done);
}

// ---- identity and replacement -----------------------------------------------------

TEST_F(TweenTest, IdenticalRequestKeepsTheRunningTweenAndItsCompletion) {
    auto* repeated = make("repeated");
    auto* once = make("once");
    int firstDone = 0, secondDone = 0;
    TweenOptions opts = linear(1.0f);
    opts.name = "grow";
    opts.onComplete = [&firstDone] { ++firstDone; };
    Tween::scaleTo(repeated, {3, 3, 3}, opts);
    Tween::scaleTo(once, {3, 3, 3}, linear(1.0f));
    // Asked again every frame, as a behaviour does while its condition holds; the
    // completion differs but is not part of the identity.
    for (int i = 0; i < 8; ++i) {
        TweenOptions again = linear(1.0f);
        again.name = "grow";
        again.onComplete = [&secondDone] { ++secondDone; };
        // False means that the request matched the running tween and was dropped. Starting afresh
        // from the current scale on each of the eight frames would leave x near 1.81 instead of 2.
        EXPECT_FALSE(Tween::scaleTo(repeated, {3, 3, 3}, again));
        engine.frame(kStep);
    }
    EXPECT_EQ(repeated->localScale(), once->localScale()); // not restarted
    EXPECT_EQ(repeated->localScale().x, 2.0f);
    // Eight steps are done and eight remain, so the tween ends here at 1 s, with the completion of
    // the first request.
    run(0.5f);
    EXPECT_EQ(firstDone, 1);
    EXPECT_EQ(secondDone, 0);
}

TEST_F(TweenTest, AnyDifferenceReplacesWithoutTheOldCompletion) {
    struct Change {
        const char* what;
        void (*edit)(Vec3& target, TweenOptions& o);
    };
    // Each entry changes one part of the request and leaves the rest equal to the first one.
    const Change changes[] = {
        {"target", [](Vec3& t, TweenOptions&) { t.y = 4; }},
        {"time", [](Vec3&, TweenOptions& o) { o.time = 2; }},
        {"speed", [](Vec3&, TweenOptions& o) { o.speed = 3; }},
        {"easing", [](Vec3&, TweenOptions& o) { o.easing = Ease::easeOutBounce; }},
        {"loop", [](Vec3&, TweenOptions& o) { o.loop = TweenLoop::pingPong; }},
        {"space", [](Vec3&, TweenOptions& o) { o.space = TweenSpace::local; }},
        {"delay", [](Vec3&, TweenOptions& o) { o.delay = 0.1f; }},
        {"name", [](Vec3&, TweenOptions& o) { o.name = "other"; }},
    };
    for (const auto& c : changes) {
        SCOPED_TRACE(c.what);
        auto* parent = make("parent");
        parent->setPosition({5, 0, 0}); // so that world and local targets differ
        auto* o = make("o", parent);
        bool oldDone = false, newDone = false;
        TweenOptions first = linear(1.0f);
        first.onComplete = [&oldDone] { oldDone = true; };
        Tween::moveTo(o, {4, 0, 0}, first);
        // The old tween is replaced a quarter of the way through, while its completion is still to
        // come.
        run(0.25f);
        Vec3 target{4, 0, 0};
        TweenOptions second = linear(1.0f);
        c.edit(target, second);
        second.onComplete = [&newDone] { newDone = true; };
        EXPECT_TRUE(Tween::moveTo(o, target, second));
        // The entry with time 2 needs 2 s. The old tween, had it survived, would also have ended
        // within these 4.5 s and set oldDone.
        run(4.5f);
        EXPECT_FALSE(oldDone);
        // The ping-pong entry repeats without end, so it has no completion to expect.
        if (second.loop == TweenLoop::none) {
            EXPECT_TRUE(newDone);
        }
        // The ping-pong tween is still running and its completion refers to newDone, so its object
        // has to go before the locals of this round do.
        engine.destroy(parent);
        engine.frame(kStep);
    }
}

TEST_F(TweenTest, KindsRunSideBySideAndReplaceOnlyTheirOwn) {
    auto* o = make("o");
    Tween::moveTo(o, {4, 0, 0}, linear(1.0f));
    Tween::scaleTo(o, {3, 3, 3}, linear(1.0f));
    run(0.5f);
    // Half time for both: 0 to 4 gives 2, and 1 to 3 gives 2 as well.
    EXPECT_EQ(o->position().x, 2.0f);
    EXPECT_EQ(o->localScale().x, 2.0f);
    Tween::scaleTo(o, {0, 0, 0}, linear(0.5f)); // replaces the scale tween only
    run(0.25f);
    // The move went on undisturbed and is three quarters along, at 3. The new scale tween started
    // from 2, not from 1, and is halfway to 0.
    EXPECT_EQ(o->position().x, 3.0f);
    EXPECT_EQ(o->localScale().x, 1.0f);
    EXPECT_TRUE(Tween::isRunning(o, TweenKind::position));
    EXPECT_TRUE(Tween::isRunning(o, TweenKind::scale));
    EXPECT_FALSE(Tween::isRunning(o, TweenKind::rotation));
}

TEST_F(TweenTest, NamedQueriesFollowTheRunningTween) {
    auto* fish = make("fish");
    TweenOptions grow;
    grow.name = "bigger";
    Tween::scaleTo(fish, {1.5f, 1.5f, 1.5f}, grow);
    EXPECT_TRUE(Tween::isRunningNamed(fish, "bigger"));
    EXPECT_FALSE(Tween::isRunningNamed(fish, "smaller"));
    TweenOptions shrink;
    shrink.name = "smaller";
    // No frame has run, so the fish is still at scale 1 and this tween has no distance to cover.
    // It replaces the growing one and counts as running all the same.
    Tween::scaleTo(fish, {1, 1, 1}, shrink);
    EXPECT_FALSE(Tween::isRunningNamed(fish, "bigger"));
    EXPECT_TRUE(Tween::isRunningNamed(fish, "smaller"));
    run(1.125f);
    EXPECT_FALSE(Tween::isRunningNamed(fish, "smaller"));
    EXPECT_FALSE(Tween::isRunning(fish));
}

// ---- completions ------------------------------------------------------------------

TEST_F(TweenTest, CompletionRunsAfterTheFinalValueAndTheTweenIsGone) {
    auto* loading = make("Loading");
    std::vector<std::string> events;
    TweenOptions opts;
    opts.time = 2.0f;
    opts.onComplete = [&] {
        // The bool prints as 0 or 1. A 0 shows that the tween was already removed when its
        // completion was called.
        events.push_back("done running=" + std::to_string(Tween::isRunning(loading)));
    };
    Tween::valueTo(loading, 0, 100, [&events](float v) { events.push_back(std::to_string(v)); }, opts);
    run(2.125f, 1.0f / 60);
    ASSERT_GE(events.size(), 2u);
    EXPECT_EQ(events[events.size() - 2], std::to_string(100.0f));
    EXPECT_EQ(events.back(), "done running=0");
    // easeOutExpo: the number rises fast at first.
    EXPECT_GT(std::stof(events[59]), 90.0f); // half time
}

TEST_F(TweenTest, CompletionMayChainReplaceStopOrDestroy) {
    auto* chained = make("chained");
    auto* doomed = make("doomed");
    auto* other = make("other");
    std::vector<GameObject*> crowd;
    for (int i = 0; i < 200; ++i) crowd.push_back(make("c"));
    bool otherDone = false, doomedScaleDone = false, chainDone = false;

    // A completion that starts a new tween of the same kind on the same object, and so
    // many others that the storage must grow while it is being walked.
    TweenOptions first = linear(0.25f);
    first.onComplete = [&] {
        TweenOptions next = linear(0.25f);
        next.onComplete = [&chainDone] { chainDone = true; };
        // The finished tween has the same object and kind but no longer stands in the way, so this
        // counts as a new start.
        EXPECT_TRUE(Tween::moveTo(chained, {0, 0, 0}, next));
        for (auto* c : crowd) Tween::scaleTo(c, {2, 2, 2}, linear(0.25f));
        Tween::stopAll(other);
    };
    Tween::moveTo(chained, {1, 0, 0}, first);
    TweenOptions otherOpts = linear(0.5f);
    otherOpts.onComplete = [&otherDone] { otherDone = true; };
    Tween::moveTo(other, {1, 0, 0}, otherOpts);

    // A completion that destroys its own object while another of its tweens runs.
    TweenOptions kill = linear(0.25f);
    kill.onComplete = [&] { engine.destroy(doomed); };
    Tween::moveTo(doomed, {1, 0, 0}, kill);
    TweenOptions later = linear(0.5f);
    later.onComplete = [&doomedScaleDone] { doomedScaleDone = true; };
    Tween::scaleTo(doomed, {2, 2, 2}, later);

    // Four frames: the tweens of 0.25 s end in the last of them, and their completions run there.
    run(0.25f);
    EXPECT_EQ(chained->position().x, 1.0f); // the chained tween starts with the next frame
    EXPECT_FALSE(Tween::isRunning(other));
    // The completion may stop this tween before or after its own fourth step, depending on the
    // order in which tweens are walked. So x can be 0.375 or 0.5, and the test records it instead
    // of expecting a fixed number.
    const float otherStoppedAt = other->position().x;
    EXPECT_GT(otherStoppedAt, 0.0f);
    // Six more frames: the chained tween and the crowd need four. The tweens stopped on other and
    // lost with doomed would have ended at 0.5 s, so their completions had time to run if anything
    // had kept them.
    run(0.375f);
    EXPECT_EQ(other->position().x, otherStoppedAt);
    EXPECT_TRUE(chainDone);
    EXPECT_EQ(chained->position().x, 0.0f);
    EXPECT_FALSE(otherDone);
    EXPECT_FALSE(doomedScaleDone);
    for (auto* c : crowd) EXPECT_EQ(c->localScale().x, 2.0f);
    EXPECT_EQ(engine.tweens().count(), 0);
}

TEST_F(TweenTest, UpdateCallbackMayStopOrReplaceItsOwnTween) {
    auto* counter = make("counter");
    int calls = 0;
    bool done = false;
    TweenOptions opts = linear(1.0f);
    opts.onComplete = [&done] { done = true; };
    Tween::valueTo(counter, 0, 10, [&](float) {
        // The tween is stopped while its own callback is executing. Without the stop there would
        // be 16 calls, one for each frame of the 1 s.
        if (++calls == 3) Tween::stopAll(counter);
    }, opts);
    run(1.5f);
    EXPECT_EQ(calls, 3);
    EXPECT_FALSE(done);

    std::vector<float> seen;
    Tween::valueTo(counter, 0, 10, [&](float v) {
        seen.push_back(v);
        // The inner lambda refers to seen itself and not to the outer closure, so it stays valid
        // when the replacement discards the outer one. The size is 2 just once, so the replacement
        // happens a single time.
        if (seen.size() == 2) Tween::valueTo(counter, 50, 60, [&seen](float w) { seen.push_back(w); }, linear(0.5f));
    }, linear(1.0f));
    run(1.0f);
    ASSERT_GE(seen.size(), 4u);
    // The first two values are 0.625 and 1.25; the third already comes from the new tween.
    EXPECT_GE(seen[2], 50.0f);
    EXPECT_EQ(seen.back(), 60.0f);
}

// ---- time -------------------------------------------------------------------------

TEST_F(TweenTest, TimeScaleZeroFreezesTweensAndDelays) {
    auto* moving = make("moving");
    auto* waiting = make("waiting");
    Tween::moveTo(moving, {4, 0, 0}, linear(1.0f));
    TweenOptions delayed = linear(1.0f);
    delayed.delay = 0.5f;
    Tween::moveTo(waiting, {4, 0, 0}, delayed);
    run(0.25f);
    Time::setTimeScale(0);
    run(3.0f);
    EXPECT_EQ(moving->position().x, 1.0f);
    EXPECT_EQ(waiting->position().x, 0.0f);
    Time::setTimeScale(1);
    // The moving object reaches 0.75 s in all, so x is 3. The waiting one had used 0.25 s of its
    // delay before the freeze; it now uses the other 0.25 s and travels for 0.25 s, so x is 1.
    run(0.5f);
    EXPECT_EQ(moving->position().x, 3.0f);
    EXPECT_EQ(waiting->position().x, 1.0f);
}

TEST_F(TweenTest, DelayTakesStartValuesWhenItEnds) {
    auto* o = make("o");
    TweenOptions opts = linear(1.0f);
    opts.delay = 0.5f;
    Tween::moveTo(o, {4, 0, 0}, opts);
    EXPECT_TRUE(Tween::isRunning(o));
    run(0.25f);
    EXPECT_EQ(o->position().x, 0.0f);
    o->setPosition({2, 0, 0}); // moved by someone else while the tween waits
    // The delay takes 0.25 s more, which leaves 0.5 s of travel. A start value taken at the
    // request, when x was 0, would give 2 here.
    run(0.75f);
    EXPECT_EQ(o->position().x, 3.0f); // halfway from 2 to 4
}

TEST_F(TweenTest, SpeedGivesTheDurationFromTheStartDistance) {
    auto* panel = make("panel");
    panel->setPosition({0, 2, 0});
    TweenOptions opts;
    opts.speed = 2; // world units per second
    opts.easing = Ease::linear;
    opts.time = 100; // not used when a speed is given
    bool done = false;
    opts.onComplete = [&done] { done = true; };
    // The distance from 2 to 6 is 4 units, which takes 2 s at this speed, so after 1 s y is 4.
    Tween::moveTo(panel, {0, 6, 0}, opts);
    run(1.0f);
    EXPECT_EQ(panel->position().y, 4.0f);
    EXPECT_FALSE(done);
    run(1.0f);
    EXPECT_TRUE(done);
    EXPECT_EQ(panel->position().y, 6.0f);
}

TEST_F(TweenTest, LoopsRepeatAndNeverComplete) {
    struct Case {
        TweenLoop loop;
        float at;
        float expected;
    };
    // A plain loop drops the whole turns: 2.75 s is 0.75 into the third turn, so 7.5. Ping-pong
    // runs every second turn backwards: 1.25 s is 0.25 into the way back, so 7.5, while 2.25 s is
    // 0.25 into the next way forward, so 2.5.
    const Case cases[] = {
        {TweenLoop::loop, 1.25f, 2.5f},     {TweenLoop::loop, 2.75f, 7.5f},
        {TweenLoop::pingPong, 1.25f, 7.5f}, {TweenLoop::pingPong, 2.25f, 2.5f},
        {TweenLoop::pingPong, 0.5f, 5.0f},
    };
    for (const auto& c : cases) {
        auto* o = make("o");
        float v = -1;
        bool done = false;
        TweenOptions opts = linear(1.0f);
        opts.loop = c.loop;
        opts.onComplete = [&done] { done = true; };
        Tween::valueTo(o, 0, 10, [&v](float x) { v = x; }, opts);
        run(c.at);
        EXPECT_NEAR(v, c.expected, 1e-5f) << static_cast<int>(c.loop) << " at " << c.at;
        run(10.0f);
        EXPECT_FALSE(done);
        EXPECT_TRUE(Tween::isRunning(o));
        // The tween would otherwise go on writing to v in the frames of the next round, when this
        // v no longer exists.
        Tween::stopAll(o);
    }
}

// ---- lifetime ---------------------------------------------------------------------

TEST_F(TweenTest, DestroyedTargetStopsSilently) {
    auto* o = make("o");
    bool done = false, updated = false;
    TweenOptions opts = linear(1.0f);
    opts.onComplete = [&done] { done = true; };
    Tween::moveTo(o, {4, 0, 0}, opts);
    Tween::valueTo(o, 0, 1, [&updated](float) { updated = true; }, linear(1.0f));
    run(0.25f);
    engine.destroy(o);
    // The frames before the destruction set this flag, so it is cleared to catch only later
    // updates.
    updated = false;
    run(2.0f);
    EXPECT_FALSE(done);
    EXPECT_FALSE(updated);
    EXPECT_EQ(engine.tweens().count(), 0);
}

TEST_F(TweenTest, SceneChangeDropsTheOldScenesTweens) {
    auto* o = make("o");
    bool done = false;
    TweenOptions opts = linear(1.0f);
    opts.onComplete = [&done] { done = true; };
    Tween::scaleTo(o, {2, 2, 2}, opts);
    run(0.25f);
    engine.loadScene("Other");
    // The tween had 0.75 s left. A count of zero could also mean that it ran to its end, so done
    // has to stay false as well.
    run(2.0f);
    EXPECT_FALSE(done);
    EXPECT_EQ(engine.tweens().count(), 0);
}

TEST_F(TweenTest, StopAllLeavesPropertiesWhereTheyAre) {
    auto* o = make("o");
    o->addComponent<SpriteRenderer>();
    bool done = false;
    TweenOptions opts = linear(1.0f);
    opts.onComplete = [&done] { done = true; };
    Tween::moveTo(o, {4, 0, 0}, opts);
    Tween::scaleTo(o, {3, 3, 3}, opts);
    Tween::fadeTo(o, 0, opts);
    run(0.5f);
    Tween::stopAll(o);
    EXPECT_FALSE(Tween::isRunning(o));
    // One second more would have finished all three tweens. The values are still those of half
    // time, so stopping neither completes a tween nor puts its start value back.
    run(1.0f);
    EXPECT_EQ(o->position().x, 2.0f);
    EXPECT_EQ(o->localScale().x, 2.0f);
    EXPECT_EQ(o->getComponent<SpriteRenderer>()->color.a, 0.5f);
    EXPECT_FALSE(done);
}

TEST_F(TweenTest, InactiveObjectWaitsUntilActiveAgain) {
    auto* page = make("page");
    auto* picture = make("picture", page);
    Tween::moveTo(picture, {4, 0, 0}, linear(1.0f));
    run(0.25f);
    page->setActive(false);
    // Only the parent is inactive, and that is enough to hold the child's tween. This second does
    // not count towards its time: the move goes on later from 0.25 s, and x is 2 after another
    // 0.25 s.
    run(1.0f);
    EXPECT_EQ(picture->position().x, 1.0f);
    EXPECT_TRUE(Tween::isRunning(picture));
    page->setActive(true);
    run(0.25f);
    EXPECT_EQ(picture->position().x, 2.0f);
}

// ---- properties -------------------------------------------------------------------

TEST_F(TweenTest, CardFlipTurnsThroughNinetyDegrees) {
    auto* card = make("card");
    Tween::rotateTo(card, {0, 180, 0}, linear(0.5f));
    run(0.25f);
    expectVecNear(card->eulerAngles(), {0, 90, 0}, 1e-3f);
    run(0.3125f);
    EXPECT_EQ(card->rotation(), Quat::euler(0, 180, 0).normalized());
    // And back face down: edge-on again at half time, flat at the end.
    Tween::rotateTo(card, {0, 0, 0}, linear(0.5f));
    run(0.25f);
    // From 180 to 0 degrees both ways round are equally long, so half time may read as 90 or 270
    // degrees. The cosine is 0 for both.
    EXPECT_NEAR(std::cos(card->eulerAngles().y * kDegToRad), 0.0f, 1e-4f);
    run(0.3125f);
    // A quaternion and its negative describe the same rotation, so the effect on a vector is
    // compared rather than the components.
    expectVecNear(card->rotation().rotate({0, 0, 1}), {0, 0, 1}, 1e-6f);
}

TEST_F(TweenTest, RotationTakesTheShortWayPerAxis) {
    auto* o = make("o");
    o->setLocalEulerAngles({0, 0, 350});
    TweenOptions opts = linear(1.0f);
    opts.space = TweenSpace::local;
    // The short way from 350 to 10 is 20 degrees upwards: 355 at a quarter of the time, and 365,
    // which reads as 5, at three quarters. The long way would be at 265 after the first quarter.
    Tween::rotateTo(o, {0, 0, 10}, opts);
    run(0.25f);
    EXPECT_NEAR(o->localEulerAngles().z, 355.0f, 1e-3f);
    run(0.5f);
    EXPECT_NEAR(o->localEulerAngles().z, 5.0f, 1e-3f);
}

TEST_F(TweenTest, RotationInWorldOrLocalSpaceUnderATurnedParent) {
    auto* parent = make("parent");
    parent->setEulerAngles({0, 0, 90});
    auto* worldChild = make("w", parent);
    auto* localChild = make("l", parent);
    Tween::rotateTo(worldChild, {0, 0, 30}, linear(0.5f));
    TweenOptions local = linear(0.5f);
    local.space = TweenSpace::local;
    Tween::rotateTo(localChild, {0, 0, 30}, local);
    run(0.625f);
    EXPECT_NEAR(worldChild->eulerAngles().z, 30.0f, 1e-3f);
    // The parent's 90 degrees add to the local target of 30. The child with the world target ends
    // at 30 whatever the parent's turn.
    EXPECT_NEAR(localChild->eulerAngles().z, 120.0f, 1e-3f);
    EXPECT_NEAR(localChild->localEulerAngles().z, 30.0f, 1e-3f);
}

TEST_F(TweenTest, AlphaFadeReachesEveryTintableBelow) {
    auto* page = make("page");
    auto* top = page->addComponent<SpriteRenderer>();
    auto* picture = make("picture", page);
    auto* skin = picture->addComponent<SpriteMeshSkin>();
    auto* hidden = make("hidden", picture);
    auto* hiddenSprite = hidden->addComponent<SpriteRenderer>();
    // Switched off before the fade starts: an inactive child has to fade with the rest, or it
    // would show at full alpha when switched on.
    hidden->setActive(false);
    skin->color.a = 0.5f; // each fades from its own alpha
    Tween::fadeTo(page, 0, linear(1.0f));
    run(0.5f);
    EXPECT_FLOAT_EQ(top->color.a, 0.5f);
    EXPECT_FLOAT_EQ(skin->color.a, 0.25f);
    EXPECT_FLOAT_EQ(hiddenSprite->color.a, 0.5f);
    run(0.5625f);
    EXPECT_EQ(top->color.a, 0.0f);
    EXPECT_EQ(skin->color.a, 0.0f);
    EXPECT_EQ(hiddenSprite->color.a, 0.0f);
    EXPECT_EQ(top->color.r, 1.0f); // only the alpha changes
}

TEST_F(TweenTest, AlphaFadeSurvivesARemovedPart) {
    auto* page = make("page");
    auto* part = make("part", page);
    part->addComponent<SpriteRenderer>();
    auto* keep = page->addComponent<SpriteRenderer>();
    Tween::fadeTo(page, 0, linear(1.0f));
    run(0.25f);
    // The fade covers this part's sprite too. It has to carry on with the remaining one after the
    // part is gone.
    engine.destroy(part);
    run(1.0f);
    EXPECT_EQ(keep->color.a, 0.0f);
}

TEST_F(TweenTest, ShakeDiesAwayAndEndsAtTheScaleBefore) {
    auto* store = make("store");
    const Vec3 rest{0.7f, 0.9f, 1.0f};
    store->setLocalScale(rest);
    bool done = false;
    TweenOptions opts;
    opts.time = 1.0f;
    opts.onComplete = [&done] { done = true; };
    Tween::shakeScale(store, {0.2f, 0.2f, 0.2f}, opts);
    bool moved = false;
    for (int i = 0; i < 16; ++i) {
        engine.frame(kStep);
        const Vec3 d = store->localScale() - rest;
        // The largest offset on any axis. Its limit falls from 0.1875 in the first frame to 0 in
        // the sixteenth, where the scale has to be back at rest.
        const float m = std::max({std::fabs(d.x), std::fabs(d.y), std::fabs(d.z)});
        // The offsets shrink with the time left.
        EXPECT_LE(m, 0.2f * (1.0f - (i + 1) * kStep) + 1e-6f) << "frame " << i;
        // A shake that did nothing would keep within every limit, so some movement is required as
        // well.
        moved = moved || m > 0;
    }
    EXPECT_TRUE(moved);
    EXPECT_TRUE(done);
    EXPECT_EQ(store->localScale(), rest);
}

TEST_F(TweenTest, StoppedOrReplacedShakePutsTheScaleBack) {
    auto* store = make("store");
    store->setLocalScale({0.3f, 0.3f, 0.3f});
    Tween::shakeScale(store, {0.2f, 0.2f, 0.2f}, 1.0f);
    run(0.25f);
    // The scale is back at once, with no frame in between, whereas a stopped scaleTo leaves it
    // where it was.
    Tween::stopAll(store);
    EXPECT_EQ(store->localScale(), (Vec3{0.3f, 0.3f, 0.3f}));

    Tween::shakeScale(store, {0.2f, 0.2f, 0.2f}, 1.0f);
    run(0.25f);
    // The second shake starts while the first has the scale displaced. It has to take 0.3 as its
    // rest, not the shaken value, or it would end beside it.
    Tween::shakeScale(store, {0.1f, 0.1f, 0.1f}, 0.5f);
    run(0.625f);
    EXPECT_EQ(store->localScale(), (Vec3{0.3f, 0.3f, 0.3f}));
}

TEST_F(TweenTest, PositionInWorldOrLocalSpaceUnderAMovedParent) {
    auto* parent = make("parent");
    parent->setPosition({10, 0, 0});
    parent->setLocalScale({2, 2, 1});
    auto* worldChild = make("w", parent);
    auto* localChild = make("l", parent);
    Tween::moveTo(worldChild, {1, 2, 0}, linear(1.0f));
    Tween::moveLocalTo(localChild, {1, 2, 0}, linear(1.0f));
    run(0.5f);
    // The world target stays at (1, 2, 0) although the parent moved. The local target moves along:
    // with the parent at 20 and a scale of 2 it lies at x = 20 + 2 * 1 = 22 and y = 2 * 2 = 4.
    parent->setPosition({20, 0, 0}); // the parent moves on while they travel
    run(0.5625f);
    expectVecNear(worldChild->position(), {1, 2, 0});
    EXPECT_EQ(localChild->localPosition(), (Vec3{1, 2, 0}));
    expectVecNear(localChild->position(), {22, 4, 0});
}

// ---- presets ----------------------------------------------------------------------

TEST_F(TweenTest, PresetPlaysItsTweenOnItsObject) {
    auto* picture = make("picture");
    auto* sprite = picture->addComponent<SpriteRenderer>();
    auto* fade = picture->addComponent<TweenPreset>();
    fade->kind = TweenKind::alpha;
    fade->alpha = 0.25f;
    fade->options.time = 0.5f;
    bool done = false;
    fade->options.onComplete = [&done] { done = true; };
    run(1.0f);
    EXPECT_EQ(sprite->color.a, 1.0f); // nothing before play()
    EXPECT_TRUE(fade->play());
    // Like the Tween calls, play() answers false when the same tween is already running.
    EXPECT_FALSE(fade->play()); // already running as asked
    run(0.625f);
    EXPECT_EQ(sprite->color.a, 0.25f);
    EXPECT_TRUE(done);

    auto* mover = make("mover");
    auto* move = mover->addComponent<TweenPreset>();
    move->target = {3, 0, 0};
    move->options.easing = Ease::linear;
    // The copy takes the preset's settings with it, and its play() moves the copy: 1.5 of 3 after
    // half of the default 1 s, while the original stays at 0.
    auto* copy = engine.instantiate(*mover);
    copy->getComponent<TweenPreset>()->play();
    run(0.5f);
    EXPECT_EQ(copy->position().x, 1.5f);
    EXPECT_EQ(mover->position().x, 0.0f);
    copy->getComponent<TweenPreset>()->stop();
    EXPECT_FALSE(Tween::isRunning(copy));

    auto* value = mover->addComponent<TweenPreset>();
    value->kind = TweenKind::value;
    // A preset of this kind starts nothing, and play() reports that with false.
    EXPECT_FALSE(value->play());
}

// ---- many objects -----------------------------------------------------------------

TEST_F(TweenTest, ManyObjectsKeepOneTweenPerKindEach) {
    std::vector<GameObject*> fish;
    for (int i = 0; i < 2000; ++i) fish.push_back(make("fish"));
    for (int round = 0; round < 3; ++round) {
        for (std::size_t i = 0; i < fish.size(); ++i) {
            TweenOptions o;
            // Name and target alternate with fish and round, so each round asks a fish for the
            // opposite of the one before and replaces its tween: fish 0 is sent to 1, then 1.5,
            // then 1.
            o.name = (i + round) % 2 ? "bigger" : "smaller";
            Tween::scaleTo(fish[i], Vec3::one() * (1.0f + 0.5f * static_cast<float>((i + round) % 2)), o);
        }
        run(0.25f);
    }
    // Three rounds made 6000 requests, and one tween per fish is left. Fish whose target equals
    // their present scale count too.
    EXPECT_EQ(engine.tweens().count(), 2000);
    // The tweens of the last round have run for 0.25 s of their default 1 s, so this takes them
    // past the end. The final scales are those of round 2.
    run(1.125f);
    EXPECT_EQ(engine.tweens().count(), 0);
    for (std::size_t i = 0; i < fish.size(); ++i)
        EXPECT_EQ(fish[i]->localScale().x, 1.0f + 0.5f * static_cast<float>((i + 2) % 2));
}

} // namespace
