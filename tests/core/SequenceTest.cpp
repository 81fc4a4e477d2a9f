/*
 * Drives coroutine sequences through whole engine frames and checks when they resume and what ends
 * them. Waiter's coroutines append a step and a frame number to marks as they go, so the tests
 * read progress from its size. The fixture gives each test its own engine with one object carrying
 * a Waiter; a test starts a sequence, advances with frames() at 60 frames a second, then looks at
 * marks or at the number of running sequences.
 */
#include "core/Behaviour.h"
#include "core/Engine.h"
#include "core/GameObject.h"
#include "core/SequenceScheduler.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace ld;

namespace {

struct Waiter : Behaviour {
    LD_COMPONENT(Waiter)
    std::vector<std::pair<int, std::uint64_t>> marks; // (step, frame)
    // waitSeconds() holds a copy, so once a test drops this one a weak_ptr tells whether the
    // coroutine frame still exists.
    std::shared_ptr<int> alive = std::make_shared<int>(0);

    Sequence waitSeconds(float s) {
        auto guard = alive; // destroyed with the frame
        marks.push_back({0, Time::frameCount()});
        co_await wait(s);
        marks.push_back({1, Time::frameCount()});
        co_await nextFrame();
        marks.push_back({2, Time::frameCount()});
    }
    Sequence stopsItself() {
        marks.push_back({0, Time::frameCount()});
        co_await wait(0);
        stopAllSequences();
        marks.push_back({1, Time::frameCount()}); // still runs to the next wait
        co_await wait(0);
        marks.push_back({2, Time::frameCount()});
    }
    Sequence download(std::shared_ptr<DownloadHook> h) {
        co_await waitFor(h);
        marks.push_back({1, Time::frameCount()});
    }
};

struct SequenceTest : ::testing::Test {
    Engine engine;
    Waiter* w = nullptr;
    GameObject* obj = nullptr;
    void SetUp() override {
        obj = engine.createObject("w");
        w = obj->addComponent<Waiter>();
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine.frame(1 / 60.f);
    }
};

TEST_F(SequenceTest, WaitsScaledSecondsAndResumesInLaterFrames) {
    w->startSequence(w->waitSeconds(0.5f));
    ASSERT_EQ(w->marks.size(), 1u) << "runs at once up to its first wait";
    frames(29);
    EXPECT_EQ(w->marks.size(), 1u);
    frames(1); // frame 30 brings the time to 0.5 s
    ASSERT_EQ(w->marks.size(), 2u);
    // Frame numbers start at 0, so the 30th frame carries number 29.
    EXPECT_EQ(w->marks[1].second, 29u);
    frames(1);
    ASSERT_EQ(w->marks.size(), 3u);
    EXPECT_EQ(w->runningSequenceCount(), 0);
}

TEST_F(SequenceTest, WaitZeroResumesInTheNextFrameNotTheSameOne) {
    struct Starter : Behaviour {
        LD_COMPONENT(Starter)
        Ref<Waiter> target;
        void update() override {
            if (Time::frameCount() == 2) target->startSequence(target->waitSeconds(0));
        }
    };
    engine.createObject("starter")->addComponent<Starter>()->target = Ref<Waiter>(w);
    frames(3);
    ASSERT_EQ(w->marks.size(), 1u) << "started in frame 2, whose sequence step has already passed it";
    frames(1);
    ASSERT_EQ(w->marks.size(), 2u);
    EXPECT_EQ(w->marks[0].second, 2u);
    EXPECT_EQ(w->marks[1].second, 3u);
}

TEST_F(SequenceTest, TimeScaleZeroFreezesWaits) {
    w->startSequence(w->waitSeconds(0.1f));
    Time::setTimeScale(0);
    frames(120);
    EXPECT_EQ(w->marks.size(), 1u);
    Time::setTimeScale(1);
    // 0.1 s is six frames: after five the wait is still open, and seven leave one to spare for
    // rounding. The 120 frozen frames added nothing.
    frames(5);
    EXPECT_EQ(w->marks.size(), 1u);
    frames(2);
    EXPECT_GE(w->marks.size(), 2u);
}

TEST_F(SequenceTest, StopAllAbandonsTheFrame) {
    w->startSequence(w->waitSeconds(0.1f));
    std::weak_ptr<int> guard = w->alive;
    // The coroutine took its copy when it started, so that copy is now the last owner.
    w->alive.reset();
    EXPECT_FALSE(guard.expired()) << "the suspended frame holds its locals";
    w->stopAllSequences();
    EXPECT_TRUE(guard.expired()) << "stopping destroys the frame";
    frames(20);
    EXPECT_EQ(w->marks.size(), 1u);
}

TEST_F(SequenceTest, StoppingFromInsideEndsAtTheNextWait) {
    w->startSequence(w->stopsItself());
    frames(5);
    // Steps 0 and 1 are recorded and step 2 is not, although five frames were enough for both zero
    // waits.
    ASSERT_EQ(w->marks.size(), 2u);
    EXPECT_EQ(engine.sequences().count(), 0);
}

// What stops a behaviour's sequences: a table of what happens to the owner.
TEST_F(SequenceTest, OwnerChangesDecideWhetherSequencesSurvive) {
    struct Case {
        const char* what;
        void (*act)(Engine&, GameObject*, Waiter*);
        bool survives;
    };
    const Case cases[] = {
        {"behaviour disabled", [](Engine&, GameObject*, Waiter* b) { b->setEnabled(false); }, true},
        {"object deactivated", [](Engine&, GameObject* o, Waiter*) { o->setActive(false); }, false},
        {"deactivated and back", [](Engine&, GameObject* o, Waiter*) { o->setActive(false); o->setActive(true); },
         false},
        {"parent deactivated",
         [](Engine& e, GameObject* o, Waiter*) {
             GameObject* p = e.createObject("p");
             // Only the parent is switched off and on; being active again does not bring the
             // sequence back.
             o->setParent(p);
             p->setActive(false);
             p->setActive(true);
         },
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Engine::current().frame(1 / 60.f);
        GameObject* o = engine.createObject(c.what);
        auto* b = o->addComponent<Waiter>();
        // 0.05 s is three frames, so ten let a surviving sequence record its second step. Each
        // case has a Waiter of its own, so marks starts empty.
        b->startSequence(b->waitSeconds(0.05f));
        c.act(engine, o, b);
        frames(10);
        EXPECT_EQ(b->marks.size() > 1, c.survives);
    }
}

TEST_F(SequenceTest, DestroyedOwnerTakesItsSequences) {
    w->startSequence(w->waitSeconds(0.1f));
    std::weak_ptr<int> guard = w->alive;
    w->alive.reset();
    engine.destroy(obj);
    // The guard is checked after a frame has run; obj must not be used from here on.
    frames(1);
    EXPECT_TRUE(guard.expired());
    frames(20);
    EXPECT_EQ(engine.sequences().count(), 0);
}

TEST_F(SequenceTest, StartingOnAnInactiveObjectDoesNothing) {
    obj->setActive(false);
    // Calling waitSeconds() only creates the coroutine. Its body waits for startSequence(),
    // otherwise step 0 would already be in marks.
    w->startSequence(w->waitSeconds(0));
    EXPECT_TRUE(w->marks.empty());
}

TEST_F(SequenceTest, DownloadWaitEndsWhenTheHookIsDone) {
    auto hook = std::make_shared<DownloadHook>();
    w->startSequence(w->download(hook));
    frames(10);
    EXPECT_TRUE(w->marks.empty());
    // The coroutine holds the same hook, so it sees the flag set here.
    hook->done = true;
    frames(1);
    EXPECT_EQ(w->marks.size(), 1u);
}

} // namespace
