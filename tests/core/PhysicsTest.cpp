// Trigger areas, point queries and rigid bodies, run in the real engine one 0.02 s
// physics step per frame.
#include "core/Behaviour.h"
#include "core/Engine.h"
#include "core/GameObject.h"
#include "core/Physics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace ld;

namespace {

// The frame length the tests pass to engine.frame. It equals one physics step, which is what lets
// a frame number stand for a step number; 50 frames make one second.
constexpr float kStep = 0.02f;

// Null outside SetUp and TearDown, so reports made while the fixture's engine is being destroyed
// go nowhere.
std::vector<std::string>* gLog = nullptr;

// The physics step a report belongs to, counted from 1 (one step per frame here).
int stepNow() { return static_cast<int>(Time::frameCount()) + 1; }

// Writes "label kind other @step" for every report it hears.
class Listener : public Behaviour {
    LD_COMPONENT(Listener)
public:
    std::string label;
    std::function<void(Listener&, const char*, TriggerArea&)> react;

    void onTriggerEnter(TriggerArea& o) override { note("enter", o); }
    void onTriggerStay(TriggerArea& o) override { note("stay", o); }
    void onTriggerLeave(TriggerArea& o) override { note("leave", o); }

private:
    // The line is logged before react runs, so a report stays on record even when the reaction
    // destroys one of the two objects. A typical line is "A enter B @1", with the listener's label
    // first and the other object's name third.
    void note(const char* kind, TriggerArea& o) {
        if (gLog)
            gLog->push_back(label + " " + kind + " " + o.gameObject().name + " @" + std::to_string(stepNow()));
        if (react) react(*this, kind, o);
    }
};

// Places its object at start + n * delta at its n-th physics step, before the world step.
class Mover : public Behaviour {
    LD_COMPONENT(Mover)
public:
    Vec2 start{}, delta{};
    int n = 0;
    void fixedUpdate() override {
        ++n;
        // Computed from the start instead of adding delta to the last position, so rounding errors
        // do not pile up over a run of 200 steps and more. The depth is read back from the object
        // and kept.
        Vec2 p = start + delta * static_cast<float>(n);
        gameObject().setPosition({p.x, p.y, gameObject().position().z});
    }
};

// Runs `action` in update() of the given frame (counted from 1).
class Actor : public Behaviour {
    LD_COMPONENT(Actor)
public:
    // Compared with stepNow(), which is at least 1, so the default of 0 keeps the action from
    // running until a test sets a frame.
    int atFrame = 0;
    // Chooses the side of the physics step on which the action runs: fixedUpdate comes before the
    // step of its frame, update after it. An area removed in update has therefore still taken part
    // in that frame's step.
    bool inFixedUpdate = false;
    std::function<void()> action;
    void fixedUpdate() override {
        if (inFixedUpdate) fire();
    }
    void update() override {
        if (!inFixedUpdate) fire();
    }

private:
    void fire() {
        if (stepNow() == atFrame && action) action();
    }
};

struct PhysicsTest : ::testing::Test {
    std::vector<std::string> log;
    Engine engine;
    void SetUp() override { gLog = &log; }
    void TearDown() override { gLog = nullptr; }

    void run(int frames) {
        for (int i = 0; i < frames; ++i) engine.frame(kStep);
    }
    // The position is given in world units even under a parent. The object is created outside a
    // scene builder, so it is part of the running scene at once.
    GameObject* make(const std::string& name, Vec2 at, GameObject* parent = nullptr) {
        GameObject* o = engine.createObject(name, parent);
        o->setPosition({at.x, at.y, 0});
        return o;
    }
    Listener* listen(GameObject* o, const std::string& label) {
        auto* l = o->addComponent<Listener>();
        l->label = label;
        return l;
    }
    // Picks the lines of one listener in the order they came. The space after the label is part of
    // the match, so "A" does not also pick up the lines of "A1".
    std::vector<std::string> linesOf(const std::string& label) const {
        std::vector<std::string> out;
        for (auto& l : log)
            if (l.rfind(label + " ", 0) == 0) out.push_back(l);
        return out;
    }
};

// "L enter O @e", "L stay O @e+1" ... "L stay O @l-1", "L leave O @l".
std::vector<std::string> crossing(const std::string& label, const std::string& other, int enter, int leave) {
    std::vector<std::string> out;
    out.push_back(label + " enter " + other + " @" + std::to_string(enter));
    for (int s = enter + 1; s < leave; ++s) out.push_back(label + " stay " + other + " @" + std::to_string(s));
    out.push_back(label + " leave " + other + " @" + std::to_string(leave));
    return out;
}

// ---- enter, stay, leave ------------------------------------------------------------

struct CrossingCase {
    const char* name;
    std::function<void(GameObject& still)> shapeStill; // adds the still area (parent may be scaled)
    std::function<void(GameObject& mover)> shapeMover;
    Vec2 start, delta;
    // The first step with overlap and the first step without it again, counted from the first
    // frame of the case's own scene.
    int enter, leave;
};

// The expected steps follow from the range named in a case. For two unit boxes, x is -1.05 at step
// 10 and -0.95 at step 11, so they meet at 11; x is 0.95 at step 30 and 1.05 at step 31, so they
// part at 31. The 0.015 case has x = -1.015 at step 10, where a collision margin of that width
// would already report an overlap.
TEST_F(PhysicsTest, AnAreaMovingAcrossAnotherHearsEnterStaysAndLeaveAtTheExactSteps) {
    // The mover is at x = -2.05 + 0.1 n at step n, clear of every edge by 0.05 (but one).
    const std::vector<CrossingCase> cases = {
        {"box and box: overlap while |x| <= 1", [](GameObject& g) { g.addComponent<BoxArea>(Vec2{1, 1}); },
         [](GameObject& g) { g.addComponent<BoxArea>(Vec2{1, 1}); }, {-2.05f, 0}, {0.1f, 0}, 11, 31},
        {"boxes 0.015 apart are apart: no skin", [](GameObject& g) { g.addComponent<BoxArea>(Vec2{1, 1}); },
         [](GameObject& g) { g.addComponent<BoxArea>(Vec2{1, 1}); }, {-2.015f, 0}, {0.1f, 0}, 11, 31},
        {"circle and circle: |x| <= 0.75", [](GameObject& g) { g.addComponent<CircleArea>(0.5f); },
         [](GameObject& g) { g.addComponent<CircleArea>(0.25f); }, {-2.03f, 0}, {0.1f, 0}, 13, 28},
        {"box and circle", [](GameObject& g) { g.addComponent<BoxArea>(Vec2{1, 1}); },
         [](GameObject& g) { g.addComponent<CircleArea>(0.5f); }, {-2.05f, 0}, {0.1f, 0}, 11, 31},
        {"a 2 x 0.2 box turned upright: |x| <= 0.2",
         [](GameObject& g) {
             // Upright, the long box is just 0.1 wide to either side, and the mover adds another
             // 0.1. At step 18 x is -0.25 and at step 19 it is -0.15, hence enter at 19; without
             // the turn they would meet far earlier.
             g.setEulerAngles({0, 0, 90});
             g.addComponent<BoxArea>(Vec2{2, 0.2f});
         },
         [](GameObject& g) { g.addComponent<BoxArea>(Vec2{0.2f, 0.2f}); }, {-2.05f, 0}, {0.1f, 0}, 19, 23},
        {"an area under a parent of scale 2: |x| <= 1.5",
         [](GameObject& g) {
             // The parent doubles the still box to a half width of 1, and the mover adds 0.5. Step
             // 6 has x = -1.45 and step 36 has x = 1.55, the first steps inside and outside that
             // range.
             g.parent()->setLocalScale({2, 2, 1});
             g.addComponent<BoxArea>(Vec2{1, 1});
         },
         [](GameObject& g) { g.addComponent<BoxArea>(Vec2{1, 1}); }, {-2.05f, 0}, {0.1f, 0}, 6, 36},
        {"an offset of (1, 0): 0 <= x <= 2",
         [](GameObject& g) { g.addComponent<BoxArea>(Vec2{1, 1})->setOffset({1, 0}); },
         [](GameObject& g) { g.addComponent<BoxArea>(Vec2{1, 1}); }, {-2.05f, 0}, {0.1f, 0}, 21, 41},
        {"a circle across a box turned 45 degrees: |x| <= 0.5 sqrt 2 + 0.25",
         [](GameObject& g) {
             // The turned box points a corner at the mover, 0.707 from its centre, and the circle
             // adds 0.25, about 0.957 in all. At step 11 x is -0.95, inside by less than 0.01,
             // which makes this the tight case.
             g.setEulerAngles({0, 0, 45});
             g.addComponent<BoxArea>(Vec2{1, 1});
         },
         [](GameObject& g) { g.addComponent<CircleArea>(0.25f); }, {-2.05f, 0}, {0.1f, 0}, 11, 31},
        {"creeping 0.01 a step, long inside one box of the tree", [](GameObject& g) { g.addComponent<BoxArea>(Vec2{1, 1}); },
         [](GameObject& g) { g.addComponent<BoxArea>(Vec2{1, 1}); }, {-1.105f, 0}, {0.01f, 0}, 11, 211},
        {"moving vertically", [](GameObject& g) { g.addComponent<BoxArea>(Vec2{1, 1}); },
         [](GameObject& g) { g.addComponent<BoxArea>(Vec2{1, 1}); }, {0.3f, 2.05f}, {0, -0.1f}, 11, 31},
    };
    for (const auto& c : cases)
        for (bool moverFirst : {false, true}) { // which of the two registers first
            SCOPED_TRACE(std::string(c.name) + (moverFirst ? ", mover first" : ", still first"));
            log.clear();
            // Registers the same scene name again for the next round, and loading it replaces the
            // objects of the round before. The builder captures locals by reference, which works
            // because it is run by loadSceneNow within the same round.
            engine.registerScene("S", [&](Scene& s) {
                auto makeMover = [&] {
                    GameObject* mover = s.createObject("Mover");
                    mover->setPosition({c.start.x, c.start.y, 3});
                    c.shapeMover(*mover);
                    auto* m = mover->addComponent<Mover>();
                    m->start = c.start;
                    m->delta = c.delta;
                    listen(mover, "M");
                };
                if (moverFirst) makeMover();
                GameObject* holder = s.createObject("holder");
                // Placed under a holder so that a case can scale the parent without touching the
                // area's own object.
                GameObject* still = s.createObject("Still", holder);
                c.shapeStill(*still);
                listen(still, "S");
                if (!moverFirst) makeMover();
            });
            engine.loadSceneNow("S");
            // The engine is shared by the rounds and its frame count runs on, so the steps of a
            // round have to be measured from here.
            const auto base = static_cast<int>(Time::frameCount());
            // Four frames beyond the expected leave would show any report that comes after it.
            for (int i = 0; i < c.leave + 4; ++i) engine.frame(kStep);
            // Steps are counted from this scene's first frame.
            auto rebase = [&](std::vector<std::string> lines) {
                for (auto& l : lines) {
                    // Replaces the number after the last '@' with the step within this scene: with
                    // a base of 35, a line ending in @46 ends in @11 afterwards.
                    auto at = l.rfind('@');
                    l = l.substr(0, at + 1) + std::to_string(std::stoi(l.substr(at + 1)) - base);
                }
                return lines;
            };
            EXPECT_EQ(rebase(linesOf("S")), crossing("S", "Mover", c.enter, c.leave));
            EXPECT_EQ(rebase(linesOf("M")), crossing("M", "Still", c.enter, c.leave));
            // The mover was given a depth of 3; neither its moves nor the physics step may change
            // it.
            EXPECT_EQ(engine.find("Mover")->position().z, 3.0f);
        }
}

TEST_F(PhysicsTest, AnAreaThatJumpsFarIsSeenWhereItLandsAtTheNextStep) {
    GameObject* a = make("A", {0, 0});
    a->addComponent<BoxArea>();
    listen(a, "A");
    GameObject* far = make("Far", {100, -40});
    far->addComponent<CircleArea>();
    listen(far, "Far");
    GameObject* b = make("B", {0.5f, 0});
    b->addComponent<BoxArea>();
    run(1);
    b->setPosition({100.3f, -40, 0}); // from A straight onto Far
    run(1);
    b->setPosition({0.5f, 0.5f, 0}); // and back
    run(1);
    // Within step 2 the leave from A comes before the enter on Far, and step 3 shows the same
    // order on the way back. B has no listener, so its own side of the pairs does not appear.
    EXPECT_EQ(log, (std::vector<std::string>{"A enter B @1", "A leave B @2", "Far enter B @2", "Far leave B @3",
                                             "A enter B @3"}));
}

TEST_F(PhysicsTest, EveryEnabledBehaviourOnEachSideHearsInComponentOrder) {
    GameObject* a = make("A", {0, 0});
    a->addComponent<BoxArea>();
    listen(a, "A1");
    listen(a, "A2");
    listen(a, "A3")->setEnabled(false);
    GameObject* b = make("B", {0.5f, 0});
    b->addComponent<BoxArea>();
    listen(b, "B1");
    run(2);
    // Both enabled listeners of A hear the report in the order they were added, before B's,
    // because A was made first. A3 is missing since it is disabled.
    EXPECT_EQ(log, (std::vector<std::string>{"A1 enter B @1", "A2 enter B @1", "B1 enter A @1", "A1 stay B @2",
                                             "A2 stay B @2", "B1 stay A @2"}));
    // Three listeners hear about it, but it is a single pair of areas.
    EXPECT_EQ(engine.physics().overlapCount(), 1u);
}

TEST_F(PhysicsTest, AreasThatNeverMoveKeepReportingStayLongAfterBox2DWouldSleep) {
    GameObject* a = make("A", {0, 0});
    a->addComponent<BoxArea>();
    listen(a, "A");
    GameObject* b = make("B", {0.2f, 0.2f});
    b->addComponent<CircleArea>();
    run(100); // two seconds, four times Box2D's time to sleep
    // One report per step: an enter at step 1 and 99 stays.
    EXPECT_EQ(log.size(), 100u);
    EXPECT_EQ(log.back(), "A stay B @100");
    b->setPosition({3, 0, 0});
    run(2);
    // Two frames pass but one line is added: the leave at step 101, and nothing at step 102.
    EXPECT_EQ(log.size(), 101u);
    EXPECT_EQ(log.back(), "A leave B @101");
}

TEST_F(PhysicsTest, ReportsComeInAFixedOrderLeavesFirstThenEntersThenStays) {
    // Fish made in the order F3, F1, F2 (names deliberately out of order), then the diver.
    GameObject* f3 = make("F3", {0, 0});
    GameObject* f1 = make("F1", {2, 0});
    GameObject* f2 = make("F2", {4, 0});
    for (GameObject* f : {f3, f1, f2}) {
        f->addComponent<BoxArea>(Vec2{1, 1});
        listen(f, f->name);
    }
    GameObject* d = make("D", {1, 0});
    // At x = 1 the box spans -0.25 to 2.25, touching F3 (up to 0.5) and F1 (from 1.5) but not F2
    // (from 3.5). At x = 3 it spans 1.75 to 4.25, which loses F3, keeps F1 and gains F2.
    d->addComponent<BoxArea>(Vec2{2.5f, 1}); // covers F3 and F1, not F2
    listen(d, "D");
    run(1);
    // The order follows creation and not names: F3 comes before F1, and within a pair the side
    // made first hears first.
    EXPECT_EQ(log, (std::vector<std::string>{"F3 enter D @1", "D enter F3 @1", "F1 enter D @1", "D enter F1 @1"}));
    log.clear();
    d->setPosition({3, 0, 0}); // leaves F3, keeps F1, enters F2
    run(1);
    // The kinds are kept apart across pairs, so F1's stay comes last although F1 was made before
    // F2.
    EXPECT_EQ(log, (std::vector<std::string>{"F3 leave D @2", "D leave F3 @2", "F2 enter D @2", "D enter F2 @2",
                                             "F1 stay D @2", "D stay F1 @2"}));
}

TEST_F(PhysicsTest, AreasOnOneObjectDoNotReportEachOther) {
    GameObject* a = make("A", {0, 0});
    a->addComponent<BoxArea>();
    a->addComponent<CircleArea>();
    listen(a, "A");
    run(3);
    EXPECT_TRUE(log.empty());
    // Both areas are registered; they are left unpaired because they share an object.
    EXPECT_EQ(engine.physics().areaCount(), 2u);
}

// ---- who is paired ---------------------------------------------------------------------

// A behaviour without trigger handlers: its object stays quiet.
class Quiet : public Behaviour {
    LD_COMPONENT(Quiet)
public:
    void update() override {}
};

// One handler, inherited from a base class that is not a component itself.
class LeaveHandler : public Behaviour {
public:
    // A single handler is enough to make an object listen, and this one reacts to leaves alone.
    void onTriggerLeave(TriggerArea&) override {}
};
// Declares no handler of its own, so it gets paired just because the override in its base class is
// noticed.
class InheritedListener final : public LeaveHandler {
    LD_COMPONENT(InheritedListener)
};

struct PairingCase {
    const char* name;
    std::function<void(GameObject& a)> setUp; // A (under "holder") overlaps B; neither listens
    // The overlap count after two steps: 1 where at least one of the two sides wants reports,
    // otherwise 0. A disabled listener still counts for this, while a listener on the parent does
    // not.
    std::size_t pairs;
};

TEST_F(PhysicsTest, TwoQuietAreasAreNeverPairedYetBothAreFoundUnderAPoint) {
    const std::vector<PairingCase> cases = {
        {"neither listens", [](GameObject&) {}, 0},
        {"a behaviour without trigger handlers", [](GameObject& a) { a.addComponent<Quiet>(); }, 0},
        {"a listener on the parent", [](GameObject& a) { a.parent()->addComponent<Listener>(); }, 0},
        {"A listens", [](GameObject& a) { a.addComponent<Listener>(); }, 1},
        {"A's listener is disabled", [](GameObject& a) { a.addComponent<Listener>()->setEnabled(false); }, 1},
        {"A's handler is inherited", [](GameObject& a) { a.addComponent<InheritedListener>(); }, 1},
        {"A's area wants reports", [](GameObject& a) { a.getComponent<BoxArea>()->setReportsWanted(true); }, 1},
        {"a copy of an area that wants reports",
         [](GameObject& a) {
             GameObject* t = a.scene()->createTemplate("T");
             // The wish for reports is set on the template's area and must travel with the copy.
             // The copy is placed under A at A's position, and A's own area is then removed, so
             // that the scene ends up with two areas as in the other cases. The template's area is
             // not counted.
             t->addComponent<BoxArea>()->setReportsWanted(true);
             Engine::current().instantiate(*t, Vec3{0, 0, 0}, &a);
             a.removeComponent(a.getComponent<BoxArea>());
         },
         1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        engine.registerScene("S", [&](Scene& s) {
            GameObject* a = s.createObject("A", s.createObject("holder"));
            a->addComponent<BoxArea>();
            s.createObject("B")->setLocalPosition({0.5f, 0, 0});
            // The holder is root 0, since it is created before A can be placed under it; B is
            // therefore root 1.
            s.roots()[1]->addComponent<BoxArea>();
        });
        engine.loadSceneNow("S");
        c.setUp(*engine.find("A"));
        run(2);
        EXPECT_EQ(engine.physics().overlapCount(), c.pairs);
        EXPECT_EQ(engine.physics().areaCount(), 2u);
        // The point lies in both boxes, A reaching from -0.5 to 0.5 and B from 0 to 1. Queries
        // have to find both even where no pair exists.
        EXPECT_EQ(engine.physics().overlapPoint({0.25f, 0}).size(), 2u);
    }
}

TEST_F(PhysicsTest, AnObjectThatStartsListeningHearsEnterForQuietAreasAndStayForPairsThatWentOn) {
    GameObject* a = make("A", {0, 0});
    a->addComponent<BoxArea>();
    GameObject* b = make("B", {0.5f, 0});
    b->addComponent<BoxArea>();
    GameObject* c = make("C", {0, 0.5f}); // touches both
    c->addComponent<BoxArea>();
    listen(c, "C");
    run(1);
    // A and B overlap too, but neither listens, so there is no pair between them yet.
    EXPECT_EQ(log, (std::vector<std::string>{"C enter A @1", "C enter B @1"}));
    log.clear();

    Listener* la = listen(a, "A");
    run(1);
    // The pair of A and B begins now and gives an enter, although the two have overlapped all
    // along. The pair of A and C existed through C's listener, so A joins it with a stay and gets
    // no enter.
    EXPECT_EQ(log, (std::vector<std::string>{"A enter B @2", "A stay C @2", "C stay A @2", "C stay B @2"}));
    EXPECT_EQ(engine.physics().overlapCount(), 3u);
    log.clear();

    // Removed at the end of the next frame: disabled meanwhile, so A hears nothing more,
    // and its pair with B ends unheard one step later.
    a->removeComponent(la);
    run(2);
    EXPECT_EQ(log, (std::vector<std::string>{"C stay A @3", "C stay B @3", "C stay A @4", "C stay B @4"}));
    EXPECT_EQ(engine.physics().overlapCount(), 2u);
}

TEST_F(PhysicsTest, OneObjectFallingQuietAsAnotherStartsListeningGivesTheSameReportsInEitherOrder) {
    // A, B and C overlap one another; only C listens. In frame 3, C's listener is removed
    // (gone by step 4) and B gets one: at step 4, A and C are both quiet and part; B meets
    // A afresh and goes on with C.
    for (bool reversed : {false, true}) {
        SCOPED_TRACE(reversed ? "made C, B, A" : "made A, B, C");
        log.clear();
        engine.registerScene("S", [&](Scene& s) {
            const std::vector<std::pair<const char*, Vec2>> made = {{"A", {0, 0}}, {"B", {0.5f, 0}}, {"C", {0, 0.5f}}};
            for (std::size_t i = 0; i < made.size(); ++i) {
                // Takes the entries from the back when reversed, for instance C at i = 0, so that
                // the areas register in the opposite order.
                const auto& [name, at] = made[reversed ? made.size() - 1 - i : i];
                GameObject* o = s.createObject(name);
                o->setLocalPosition({at.x, at.y, 0});
                o->addComponent<BoxArea>();
            }
        });
        engine.loadSceneNow("S");
        const int base = static_cast<int>(Time::frameCount());
        GameObject* objA = engine.find("A");
        GameObject* objB = engine.find("B");
        GameObject* objC = engine.find("C");
        Listener* lc = listen(objC, "C");
        auto* actor = objA->addComponent<Actor>();
        actor->atFrame = base + 3;
        // The captured locals belong to this round, so the action must run before the round ends:
        // it does so in the third of the four frames run below.
        actor->action = [&] {
            objC->removeComponent(lc);
            listen(objB, "B");
        };
        run(4);
        std::vector<std::string> atStep4;
        for (auto& l : log)
            if (l.substr(l.rfind('@') + 1) == std::to_string(base + 4)) atStep4.push_back(l.substr(0, l.rfind('@')));
        // C's listener is gone, so the end of its pair with A is not heard. The pair of B and C
        // never lost both its listeners at a step, so it goes on with a stay, while A is new to B.
        EXPECT_EQ(atStep4, (std::vector<std::string>{"B enter A ", "B stay C "}));
        EXPECT_EQ(engine.physics().overlapCount(), 2u);
    }
}

// ---- areas that go away --------------------------------------------------------------

struct GoneCase {
    const char* name;
    // Decides the step of the leave. Done in fixedUpdate, the change precedes step 3 and the leave
    // comes in that step; done in update, step 3 still reports a stay and the leave follows at
    // step 4.
    bool inFixedUpdate;                       // else in update()
    std::function<void(GameObject& b)> action; // done to B at frame 3
    std::vector<std::string> expected;        // from step 3 on
};

// B hears its own leave when just its area is disabled or removed, because its object and listener
// live on. When the object is deactivated, destroyed or moved under a template, A alone hears it.
// The other area passed to the handler is the real one as long as it exists, which includes an
// object whose destruction is pending.
TEST_F(PhysicsTest, AnAreaThatGoesAwayGivesOneLeaveAndNothingAfter) {
    auto& e = engine;
    // "(real)" marks an `other` that is the live area, "(stand-in)" a copy of one that is gone.
    const std::vector<GoneCase> cases = {
        {"area disabled", false, [](GameObject& b) { b.getComponent<BoxArea>()->setEnabled(false); },
         {"A stay B(real) @3", "B stay A(real) @3", "A leave B(real) @4", "B leave A(real) @4"}},
        {"object deactivated", false, [](GameObject& b) { b.setActive(false); },
         {"A stay B(real) @3", "B stay A(real) @3", "A leave B(real) @4"}},
        {"object destroyed after the step", false, [&e](GameObject& b) { e.destroy(&b); },
         {"A stay B(real) @3", "B stay A(real) @3", "A leave B(stand-in) @4"}},
        {"object destroyed before the step", true, [&e](GameObject& b) { e.destroy(&b); },
         {"A leave B(real) @3"}},
        {"parent destroyed", false, [&e](GameObject& b) { e.destroy(b.parent()); },
         {"A stay B(real) @3", "B stay A(real) @3", "A leave B(stand-in) @4"}},
        {"area removed", false, [](GameObject& b) { b.removeComponent(b.getComponent<BoxArea>()); },
         {"A stay B(real) @3", "B stay A(real) @3", "A leave B(stand-in) @4", "B leave A(real) @4"}},
        {"object moved under a template", false,
         [&e](GameObject& b) { b.setParent(e.activeScene()->createTemplate("T")); },
         {"A stay B(real) @3", "B stay A(real) @3", "A leave B(real) @4"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        engine.registerScene("S", [&](Scene& s) {
            GameObject* a = s.createObject("A");
            a->addComponent<BoxArea>();
            GameObject* holder = s.createObject("holder");
            GameObject* b = s.createObject("B", holder);
            b->tag = "Fish";
            b->setPosition({0.5f, 0, 0});
            b->addComponent<BoxArea>();
            listen(a, "A");
            listen(b, "B");
            auto* actor = a->addComponent<Actor>();
            actor->inFixedUpdate = c.inFixedUpdate;
            actor->action = [&c, b]() { c.action(*b); };
        });
        engine.loadSceneNow("S");
        const int base = static_cast<int>(Time::frameCount());
        // Set once the scene is loaded, because the base is not known inside the builder. Until
        // then the actor has frame 0 and does nothing.
        engine.find("A")->getComponent<Actor>()->atFrame = base + 3;
        // Tag each line with whether `other` was the real area.
        auto* la = engine.find("A")->getComponent<Listener>();
        // B is the first child of the second root. The pointers are taken before the run, while
        // both listeners certainly exist.
        auto* lb = engine.activeScene()->roots()[1]->child(0)->getComponent<Listener>();
        std::vector<std::string> lines;
        for (Listener* l : {la, lb}) {
            l->react = [&lines, base](Listener& self, const char* kind, TriggerArea& other) {
                // A stand-in's object is detached and never live.
                const bool standIn = !other.gameObject().isLive() && !other.gameObject().parent();
                lines.push_back(self.label + " " + kind + " " + other.gameObject().name +
                                (standIn ? "(stand-in)" : "(real)") + " @" + std::to_string(stepNow() - base));
                if (other.gameObject().name == "B") {
                    EXPECT_EQ(other.gameObject().tag, "Fish");
                }
            };
        }
        // Goes well past the change at frame 3, so a second leave or a late stay would show up.
        run(8);
        std::vector<std::string> fromStep3;
        for (auto& l : lines)
            if (std::stoi(l.substr(l.rfind('@') + 1)) >= 3) fromStep3.push_back(l);
        EXPECT_EQ(fromStep3, c.expected);
        EXPECT_EQ(lines.size(), fromStep3.size() + 4); // enter and stay of both sides before
    }
}

TEST_F(PhysicsTest, TheStandInOfAGoneAreaLiesWhereTheAreaWas) {
    GameObject* a = make("A", {0, 0});
    a->addComponent<BoxArea>(Vec2{4, 4});
    GameObject* b = make("B", {1, 0.5f});
    // The mirrored scale, the turn and the offset each change the world shape, so losing one of
    // them would be noticed. The offset of 0.5 becomes -1 along the turned axis, which puts the
    // centre at about (0.134, 0) and the half size at (0.5, 0.125).
    b->setLocalScale({-2, 1, 1});
    b->setEulerAngles({0, 0, 30});
    auto* area = b->addComponent<BoxArea>(Vec2{0.5f, 0.25f});
    area->setOffset({0.5f, 0});
    // A copy of the shape, taken while the area exists, because by the time of the comparison the
    // area has been destroyed.
    const AreaShape before = area->worldShape();
    AreaShape seen;
    listen(a, "A")->react = [&seen](Listener&, const char* kind, TriggerArea& other) {
        if (std::string(kind) == "leave") seen = other.worldShape();
    };
    auto* actor = a->addComponent<Actor>();
    actor->atFrame = 2;
    actor->action = [&] { engine.destroy(b); }; // after step 2: gone before step 3
    run(3);
    ASSERT_EQ(log.back(), "A leave B @3");
    EXPECT_NEAR(seen.center.x, before.center.x, 1e-5f);
    EXPECT_NEAR(seen.center.y, before.center.y, 1e-5f);
    EXPECT_NEAR(seen.halfSize.x, before.halfSize.x, 1e-5f);
    EXPECT_NEAR(seen.halfSize.y, before.halfSize.y, 1e-5f);
    // Compares the angles up to whole turns: a difference of 2 pi, as between -180 and 180
    // degrees, counts as 0.
    EXPECT_NEAR(std::remainder(seen.angle - before.angle, 2 * 3.14159265f), 0, 1e-5f);
}

TEST_F(PhysicsTest, HandlersMayDestroyEitherSideSafely) {
    // A destroys B and C when it meets them; B, C and D all overlap A and each other.
    GameObject* a = make("A", {0, 0});
    a->addComponent<BoxArea>(Vec2{3, 3});
    listen(a, "A")->react = [this](Listener&, const char* kind, TriggerArea& other) {
        // D is spared here so that it can show the other direction, a listener destroying its own
        // object from inside its handler.
        if (std::string(kind) == "enter" && other.gameObject().name != "D") engine.destroy(&other.gameObject());
    };
    for (const char* n : {"B", "C"}) {
        GameObject* o = make(n, {0.2f, 0});
        o->addComponent<CircleArea>();
        listen(o, n);
    }
    // D destroys itself on its first report.
    GameObject* d = make("D", {-0.2f, 0});
    d->addComponent<BoxArea>();
    listen(d, "D")->react = [this](Listener& self, const char*, TriggerArea&) { engine.destroy(&self.gameObject()); };
    run(4);
    EXPECT_EQ(log, (std::vector<std::string>{
                       // step 1: A destroys B, then C, which hear nothing more; D hears A and
                       // destroys itself, so its reports about B and C are not delivered.
                       "A enter B @1", "A enter C @1", "A enter D @1", "D enter A @1",
                       // step 2: the leaves of the three, all gone by now.
                       "A leave B @2", "A leave C @2", "A leave D @2"}));
    // Steps 3 and 4 added no lines, and no pair outlives the three destroyed areas. Only A's area
    // is left.
    EXPECT_EQ(engine.physics().overlapCount(), 0u);
    EXPECT_EQ(engine.physics().areaCount(), 1u);
}

TEST_F(PhysicsTest, ChangesMadeInHandlersAreReportedAtTheNextStep) {
    GameObject* a = make("A", {0, 0});
    auto* boxA = a->addComponent<BoxArea>();
    GameObject* b = make("B", {0.5f, 0});
    b->addComponent<BoxArea>();
    listen(b, "B");
    GameObject* c = make("C", {5, 0});
    Listener* la = listen(a, "A");
    la->react = [&](Listener&, const char* kind, TriggerArea& other) {
        // Lets the changes happen once. Without the check on the kind and name, later reports
        // would run them again and add more components to C.
        if (std::string(kind) != "enter" || other.gameObject().name != "B") return;
        a->setPosition({5, 0, 0});        // onto C ...
        c->addComponent<CircleArea>();    // ... which gets an area now
        boxA->setSize({0.1f, 0.1f});      // and shrinks
        listen(c, "C");
    };
    run(3);
    // B still hears its enter at step 1, although A has already been moved away by then: the
    // reports of a step are settled before handlers run. The move, the new area, the new size and
    // the new listener show from step 2 on.
    EXPECT_EQ(log, (std::vector<std::string>{"A enter B @1", "B enter A @1", "A leave B @2", "B leave A @2",
                                             "A enter C @2", "C enter A @2", "A stay C @3", "C stay A @3"}));
}

// ---- point queries -------------------------------------------------------------------

TEST_F(PhysicsTest, PointQueriesFindEveryEnabledAreaUnderThePointInRegistrationOrder) {
    GameObject* box = make("box", {0, 0});
    auto* boxArea = box->addComponent<BoxArea>(Vec2{2, 2});
    GameObject* circle = make("circle", {0.5f, 0});
    auto* circleArea = circle->addComponent<CircleArea>(1.0f);
    GameObject* upright = make("upright", {10, 0});
    upright->setEulerAngles({0, 0, 90});
    auto* uprightArea = upright->addComponent<BoxArea>(Vec2{4, 0.2f});
    // Mirrored parent: the offset (1, 0) lies at x = -2.
    GameObject* mirror = make("mirror", {0, 20});
    // The factor of -2 also doubles the width, so the area spans x from -2.5 to -1.5. The probe at
    // x = 2 checks that it is not found on the unmirrored side.
    mirror->setLocalScale({-2, 1, 1});
    GameObject* mirrored = make("mirrored", {0, 20}, mirror);
    auto* mirroredArea = mirrored->addComponent<BoxArea>(Vec2{0.5f, 0.5f});
    mirroredArea->setOffset({1, 0});
    // Nothing of these is found.
    make("disabled", {0, 0})->addComponent<BoxArea>(Vec2{2, 2})->setEnabled(false);
    GameObject* inactive = make("inactive", {0, 0});
    inactive->addComponent<BoxArea>(Vec2{2, 2});
    inactive->setActive(false);
    engine.activeScene()->createTemplate("template")->addComponent<BoxArea>(Vec2{2, 2});
    GameObject* dying = make("dying", {0, 0});
    dying->addComponent<BoxArea>(Vec2{2, 2});
    // The object still exists, since destruction waits for the end of the frame, yet its area must
    // already be missing from queries.
    engine.destroy(dying);
    GameObject* flat = make("flat", {0, 0});
    // With no width left, the area is not found even at its own centre.
    flat->setLocalScale({0, 1, 1});
    flat->addComponent<BoxArea>(Vec2{2, 2});

    using Hits = std::vector<TriggerArea*>;
    // A point and the areas expected there, in registration order. The point (11.5, 0) would lie
    // in the upright box if its turn were ignored, and (1, 1) is outside the circle because it is
    // about 1.118 from its centre.
    struct Probe {
        Vec2 at;
        Hits expected;
    };
    const std::vector<Probe> probes = {
        {{0, 0}, {boxArea, circleArea}},
        {{1.4f, 0}, {circleArea}},
        {{1, 1}, {boxArea}}, // a corner: edges count
        {{-1.2f, 0}, {}},
        {{10, 1.9f}, {uprightArea}},
        {{11.5f, 0}, {}},
        {{-2, 20.2f}, {mirroredArea}},
        {{2, 20}, {}},
        {{5, 5}, {}},
    };
    for (const auto& p : probes) {
        SCOPED_TRACE(std::to_string(p.at.x) + ", " + std::to_string(p.at.y));
        EXPECT_EQ(engine.physics().overlapPoint(p.at), p.expected);
    }
    run(1);
    // The static call reaches the same world as engine.physics(), and the step in between must not
    // change the answer.
    EXPECT_EQ(Physics::overlapPoint({0, 0}), (Hits{boxArea, circleArea}));
}

TEST_F(PhysicsTest, PointQueriesSeeObjectsMovedAndAreasResizedSinceTheLastStep) {
    GameObject* box = make("box", {0, 0});
    auto* area = box->addComponent<BoxArea>(Vec2{1, 1});
    run(1);
    // No step runs between the move and the queries, so they have to take the object's present
    // position and not the one of the last step.
    box->setPosition({5, 5, 0});
    EXPECT_TRUE(engine.physics().overlapPoint({0, 0}).empty());
    EXPECT_EQ(engine.physics().overlapPoint({5, 5}), std::vector<TriggerArea*>{area});
    // The box now reaches from x = 3 to x = 7, so 6.9 is inside.
    area->setSize({4, 1});
    EXPECT_EQ(engine.physics().overlapPoint({6.9f, 5}), std::vector<TriggerArea*>{area});
    box->setActive(false);
    EXPECT_TRUE(engine.physics().overlapPoint({5, 5}).empty());
    box->setActive(true);
    // A tap handled inside update() of a frame, after the object moved in that frame.
    std::vector<TriggerArea*> seen;
    auto* actor = box->addComponent<Actor>();
    // Called between frames, stepNow() gives the number of the frame that comes next, here the one
    // run below.
    actor->atFrame = stepNow();
    actor->action = [&] {
        box->setPosition({-3, 0, 0});
        seen = Physics::overlapPoint({-3, 0});
    };
    run(1);
    EXPECT_EQ(seen, std::vector<TriggerArea*>{area});
}

// ---- rigid bodies ----------------------------------------------------------------------

struct FallCase {
    const char* name;
    BodyType type;
    float gravityScale;
    Vec2 velocity;
};

TEST_F(PhysicsTest, RigidBodiesFollowGravityAndVelocity) {
    const float g = -9.81f;
    const std::vector<FallCase> cases = {
        {"falling", BodyType::dynamic, 1, {0, 0}},
        {"half gravity, thrown sideways", BodyType::dynamic, 0.5f, {2, 0}},
        {"gravity scale 0 with no velocity stands still", BodyType::dynamic, 0, {0, 0}},
        {"gravity scale 0 keeps its velocity", BodyType::dynamic, 0, {1, -3}},
        {"kinematic ignores gravity", BodyType::kinematic, 1, {0, 2}},
    };
    const int steps = 50;
    // One second, so the end velocity of a falling body is its start velocity plus the
    // acceleration itself.
    const float t = steps * kStep;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* o = make(c.name, {1, 2});
        o->setPosition({1, 2, 7});
        auto* rb = o->addComponent<RigidBody>();
        rb->type = c.type;
        rb->gravityScale = c.gravityScale;
        rb->velocity = c.velocity;
        run(steps);
        // Gravity acts on dynamic bodies, scaled by their own factor. A kinematic body is expected
        // to move by its velocity alone: from y = 2 at 2 units per second to y = 4.
        const float a = c.type == BodyType::dynamic ? g * c.gravityScale : 0;
        // v = v0 + a t; the position is the semi-implicit Euler sum, within a dt t / 2 of
        // x0 + v0 t + a t^2 / 2.
        EXPECT_NEAR(rb->velocity.x, c.velocity.x, 1e-4f);
        EXPECT_NEAR(rb->velocity.y, c.velocity.y + a * t, 1e-4f);
        // For full gravity the continuous formula gives a fall of 4.905, while the stepped sum
        // gives 9.81 * 0.0004 * 1275, about 5.003. The gap of 0.098 is the tolerance used here,
        // and the check against the sum itself below can be far tighter.
        const float tol = std::fabs(a) * kStep * t / 2 + 1e-4f;
        EXPECT_NEAR(o->position().x, 1 + c.velocity.x * t, 1e-4f);
        EXPECT_NEAR(o->position().y, 2 + c.velocity.y * t + a * t * t / 2, tol);
        EXPECT_NEAR(o->position().y, 2 + c.velocity.y * t + a * kStep * kStep * steps * (steps + 1) / 2, 1e-3f);
        // The body moves in the plane: the depth stays as set, and with nothing to collide with it
        // does not turn.
        EXPECT_EQ(o->position().z, 7.0f);
        EXPECT_EQ(o->rotation(), Quat::identity());
        engine.destroy(o);
        // Destruction takes effect at the end of a frame, so one more frame removes the body
        // before the next case starts.
        run(1);
    }
}

TEST_F(PhysicsTest, CodeMovesTheBodyBySettingVelocityOrPosition) {
    GameObject* parent = make("parent", {10, 0});
    parent->setLocalScale({2, 2, 1});
    GameObject* swimmer = make("swimmer", {10, 0}, parent);
    auto* rb = swimmer->addComponent<RigidBody>();
    rb->gravityScale = 0;
    run(5);
    EXPECT_EQ(swimmer->position(), Vec3(10, 0, 0));
    // Ten steps of 0.02 s at speed 5 make 1.0. If the velocity were taken in the parent's units,
    // its scale of 2 would make this 2.0.
    rb->velocity = {0, 5}; // a tap
    run(10);
    EXPECT_NEAR(swimmer->position().y, 1.0f, 1e-4f); // in world units, whatever the parent's scale
    // Setting the position leaves the velocity alone, so the next step adds 5 * 0.02 = 0.1 and
    // ends at y = -3.9.
    swimmer->setPosition({-4, -4, 0}); // the body starts from here at the next step
    run(1);
    EXPECT_NEAR(swimmer->position().x, -4.0f, 1e-5f);
    EXPECT_NEAR(swimmer->position().y, -3.9f, 1e-5f);
    // Three more steps would carry an active body 0.3 further; an inactive one stays where it is.
    swimmer->setActive(false);
    run(3);
    EXPECT_NEAR(swimmer->position().y, -3.9f, 1e-5f);
}

TEST_F(PhysicsTest, AFallingBodyEntersAnAreaAtTheStepItReachesIt) {
    // The swimmer's box (half height 0.5) reaches the floor's top (y = -2.5) once its
    // centre is at y <= -2, that is after n steps with 0.02^2 * 9.81 * n (n + 1) / 2 >= 2: n = 32.
    GameObject* swimmer = make("swimmer", {0, 0});
    swimmer->addComponent<RigidBody>();
    swimmer->addComponent<BoxArea>();
    listen(swimmer, "S");
    make("floor", {0, -3})->addComponent<BoxArea>(Vec2{10, 1});
    run(32);
    // At step 31 the fall is about 1.946, still short of 2, and at step 32 it is about 2.072. A
    // single line shows that there was no earlier contact.
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0], "S enter floor @32");
}

// ---- time, size, templates -------------------------------------------------------------

TEST_F(PhysicsTest, NoStepsAndSoNoReportsWhileTimeStandsStill) {
    GameObject* a = make("A", {0, 0});
    a->addComponent<BoxArea>();
    listen(a, "A");
    GameObject* b = make("B", {0.5f, 0});
    b->addComponent<BoxArea>();
    auto* rb = b->addComponent<RigidBody>();
    rb->gravityScale = 0;
    rb->velocity = {0, 1};
    run(2);
    // Frames go on but no step runs in them, so the move to x = 5 goes unreported and the velocity
    // of B does not carry it away.
    Time::setTimeScale(0);
    b->setPosition({5, 0, 0});
    run(10);
    EXPECT_EQ(log, (std::vector<std::string>{"A enter B @1", "A stay B @2"}));
    EXPECT_EQ(b->position(), Vec3(5, 0, 0));
    Time::setTimeScale(1);
    run(1);
    // The label counts frames, including the ten without a step: 2 + 10 + 1 = 13. It is the third
    // physics step.
    EXPECT_EQ(log.back(), "A leave B @13");
}

TEST_F(PhysicsTest, BoxesResizedAtRunTimeAreReportedAtTheirNewSize) {
    GameObject* a = make("A", {0, 0});
    a->addComponent<BoxArea>();
    listen(a, "A");
    GameObject* b = make("B", {2.4f, 0});
    auto* box = b->addComponent<BoxArea>(); // reaches x = 1.9: clear of A (x <= 0.5)
    run(2);
    EXPECT_TRUE(log.empty());
    box->setSize({4, 1}); // now reaches x = 0.4
    run(2);
    box->setSize({4.2f, 1.2f}); // resized while overlapping: still one overlap, no leave
    run(2);
    b->setLocalScale({0.5f, 1, 1}); // reaches x = 1.35 again
    run(1);
    // The scale is put back so that the size of zero alone decides the steps that follow. Step 8
    // adds no line, and with the size restored A hears a fresh enter at step 9.
    b->setLocalScale({1, 1, 1});
    box->setSize({0, 0}); // nothing left to overlap
    run(1);
    EXPECT_EQ(log, (std::vector<std::string>{"A enter B @3", "A stay B @4", "A stay B @5", "A stay B @6",
                                             "A leave B @7"}));
    box->setSize({4, 1});
    run(1);
    EXPECT_EQ(log.back(), "A enter B @9");
    box->setSize({0, 0}); // shrunk to nothing while overlapping
    run(1);
    EXPECT_EQ(log.back(), "A leave B @10");
}

TEST_F(PhysicsTest, TemplateAreasStayOutOfTheWorldUntilCopiedIntoTheScene) {
    GameObject* a = make("A", {0, 0});
    a->addComponent<BoxArea>();
    listen(a, "A");
    GameObject* t = engine.activeScene()->createTemplate("T");
    t->addComponent<BoxArea>();
    listen(t, "T");
    run(2);
    EXPECT_TRUE(log.empty());
    // The template's area is not counted, and neither it nor the listener beside it makes a pair
    // with A although both areas lie at the origin.
    EXPECT_EQ(engine.physics().areaCount(), 1u);
    GameObject* copy = engine.instantiate(*t, Vec3{0.3f, 0, 0});
    // The copy is found before any step has run, so instantiating it is enough to register its
    // area.
    EXPECT_EQ(Physics::overlapPoint({0.3f, 0}).size(), 2u);
    run(1);
    // The copied listener keeps the label "T", while A reports the name of the copied root,
    // "T(Clone)".
    EXPECT_EQ(log, (std::vector<std::string>{"A enter T(Clone) @3", "T enter A @3"}));
    EXPECT_EQ(engine.physics().areaCount(), 2u);
    EXPECT_NE(copy->getComponent<BoxArea>(), t->getComponent<BoxArea>());
}

TEST(PhysicsShutdownTest, AreasAndBodiesMayOutliveTheEngine) {
    // Declared outside the engine's block so that the copy is still held when the engine and its
    // world are destroyed.
    std::shared_ptr<GameObject> kept;
    {
        Engine engine;
        GameObject* t = nullptr;
        engine.registerScene("S", [&](Scene& s) {
            t = s.createTemplate("T");
            t->addComponent<BoxArea>();
            t->addComponent<RigidBody>();
            s.createObject("A")->addComponent<BoxArea>();
        });
        engine.loadSceneNow("S");
        kept = t->deepCopy(); // registered with this engine's world
        engine.instantiate(*t);
        engine.frame(kStep);
    }
    kept.reset(); // after the world has gone: must not reach it
    Engine next;
    next.frame(kStep);
    // An engine made afterwards starts empty: nothing registered with the first one may show up in
    // its world.
    EXPECT_EQ(next.physics().areaCount(), 0u);
}

} // namespace
