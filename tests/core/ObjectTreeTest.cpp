/*
 * Exercises the object tree of a real engine: deferred destruction, template copying, lookup,
 * persistence across scenes, activation, reparenting and sibling order, followed by two
 * fixture-free tests of rotations and random ranges. Probe writes the lifecycle calls it gets as
 * "label.call" into the vector behind gLog, which TreeTest sets in SetUp and resets in TearDown.
 * Tests that compare this log either clear it once the calls of the setup are in or keep it from
 * the first wake on, and then expect the exact sequence.
 */
#include "core/Behaviour.h"
#include "core/Engine.h"
#include "core/GameObject.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace ld;

namespace {

std::vector<std::string>* gLog = nullptr;

class Probe : public Behaviour {
    LD_COMPONENT(Probe)
public:
    std::string label;
    Ref<GameObject> partner;   // may point inside or outside a template
    Ref<Probe> partnerProbe;
    int value = 0;
    void note(const std::string& w) {
        if (gLog) gLog->push_back(label + "." + w);
    }
    void awake() override { note("awake"); }
    void onEnable() override { note("onEnable"); }
    void onDisable() override { note("onDisable"); }
    void start() override { note("start"); }
    void onDestroy() override { note("onDestroy"); }
};

struct TreeTest : ::testing::Test {
    std::vector<std::string> log;
    Engine engine;
    void SetUp() override { gLog = &log; }
    void TearDown() override { gLog = nullptr; }
    // The lifecycle calls log the label, so it has to be in place before the probe wakes. Callers
    // therefore pass an object that is inactive, or one in a scene still being built; on an object
    // that is already awake the label could come too late.
    Probe* probe(GameObject* o, const std::string& label) {
        auto* p = o->addComponent<Probe>();
        p->label = label;
        return p;
    }
};

TEST_F(TreeTest, DestroyIsDeferredToTheEndOfTheFrameAndTakesChildren) {
    engine.registerScene("S", [this](Scene& s) {
        auto* a = s.createObject("a");
        probe(a, "a");
        probe(s.createObject("b", a), "b");
    });
    engine.loadSceneNow("S");
    // This frame produces the start calls, so that clearing the log afterwards leaves just what
    // the destruction causes.
    engine.frame(1 / 60.f);
    log.clear();
    GameObject* a = engine.find("a");
    // A Ref turns false once its object is gone, so it can still be tested after the frame, when
    // the raw pointer must no longer be used.
    Ref<GameObject> ra(a), rb(engine.find("b"));
    engine.destroy(a);
    EXPECT_TRUE(ra) << "still there until the frame ends";
    EXPECT_EQ(engine.find("a"), nullptr) << "find skips an object whose destruction is pending";
    engine.frame(1 / 60.f);
    EXPECT_FALSE(ra);
    EXPECT_FALSE(rb);
    // The child goes before its parent, and an object gets onDisable immediately before onDestroy.
    EXPECT_EQ(log, (std::vector<std::string>{"b.onDisable", "b.onDestroy", "a.onDisable", "a.onDestroy"}));
}

TEST_F(TreeTest, DestroyRequestedDuringAFrameStillGetsThatFramesCalls) {
    struct SelfDestroyer : Behaviour {
        LD_COMPONENT(SelfDestroyer)
        int updates = 0, lates = 0;
        void update() override {
            ++updates;
            Engine::current().destroy(&gameObject());
        }
        void lateUpdate() override { ++lates; }
    };
    GameObject* o = engine.createObject("x");
    Ref<SelfDestroyer> d(o->addComponent<SelfDestroyer>());
    Ref<GameObject> r(o);
    engine.frame(1 / 60.f);
    EXPECT_FALSE(r) << "frame 1 started it; destroyed at its end";
    EXPECT_FALSE(d);
}

TEST_F(TreeTest, TemplateCopiesAreNamedCloneAndDeepWithInternalRefsRedirected) {
    engine.registerScene("S", [](Scene&) {});
    engine.loadSceneNow("S");
    GameObject* outside = engine.createObject("outside");
    GameObject* tmpl = engine.activeScene()->createTemplate("Fish9");
    GameObject* tail = Scene::createChild(*tmpl, "tail");
    tail->setLocalPosition({1, 2, 3});
    auto* rootProbe = tmpl->addComponent<Probe>();
    rootProbe->label = "root";
    rootProbe->value = 7;
    // Three kinds of reference are set up here: to an object inside the template, to an object
    // outside it and, last, to a component inside it. The first and the last must be redirected
    // into the copy, the one in the middle must not.
    rootProbe->partner = Ref<GameObject>(tail);
    auto* tailProbe = tail->addComponent<Probe>();
    tailProbe->label = "tail";
    tailProbe->partner = Ref<GameObject>(outside);
    rootProbe->partnerProbe = Ref<Probe>(tailProbe);

    EXPECT_TRUE(log.empty()) << "templates are never woken";
    GameObject* copy = engine.instantiate(*tmpl);
    EXPECT_EQ(copy->name, "Fish9(Clone)");
    ASSERT_EQ(copy->childCount(), 1);
    EXPECT_EQ(copy->child(0)->name, "tail") << "only the copied root is renamed";
    EXPECT_EQ(copy->child(0)->localPosition(), (Vec3{1, 2, 3}));
    auto* cp = copy->getComponent<Probe>();
    ASSERT_NE(cp, nullptr);
    EXPECT_NE(cp, rootProbe);
    EXPECT_EQ(cp->value, 7);
    EXPECT_EQ(cp->partner.get(), copy->child(0)) << "a reference inside the template points into the copy";
    EXPECT_EQ(cp->partnerProbe.get(), copy->child(0)->getComponent<Probe>());
    EXPECT_EQ(copy->child(0)->getComponent<Probe>()->partner.get(), outside) << "outside references stay";
    EXPECT_EQ(rootProbe->partner.get(), tail) << "the template itself is unchanged";
    // The copies already log "root" and "tail" in awake, so fields are copied before the copy
    // wakes. The root finishes both awake and onEnable before its child begins.
    EXPECT_EQ(log, (std::vector<std::string>{"root.awake", "root.onEnable", "tail.awake", "tail.onEnable"}));
}

TEST_F(TreeTest, FindByNameAndTagSkipsInactiveObjectsAndSeesPersistentOnes) {
    engine.registerScene("S", [](Scene& s) {
        auto* off = s.createObject("holder");
        off->setActive(false);
        // This object is not switched off itself; its inactive parent is what keeps find and
        // findWithTag from returning it.
        auto* hidden = s.createObject("Sound", off);
        hidden->tag = "Player";
        s.createObject("shown")->tag = "Spawner";
    });
    engine.registerScene("T", [](Scene&) {});
    engine.loadSceneNow("S");
    EXPECT_EQ(engine.find("Sound"), nullptr);
    EXPECT_EQ(engine.findWithTag("Player"), nullptr);
    EXPECT_NE(engine.findWithTag("Spawner"), nullptr);
    GameObject* keeper = engine.createObject("Keeper");
    engine.createObject("Sound", keeper);
    // Marking the parent is enough: its child "Sound" survives the change to scene T along with
    // it.
    engine.markPersistent(keeper);
    engine.loadSceneNow("T");
    EXPECT_EQ(engine.find("shown"), nullptr) << "the old scene is gone";
    ASSERT_NE(engine.find("Sound"), nullptr) << "persistent objects are found";
    EXPECT_EQ(engine.find("Sound")->parent(), engine.find("Keeper"));
}

TEST_F(TreeTest, SceneUnloadRunsDestroyCallsExceptOnPersistentObjects) {
    engine.registerScene("S", [this](Scene& s) {
        probe(s.createObject("level"), "level");
        auto* audio = s.createObject("audio");
        probe(audio, "audio");
    });
    engine.registerScene("T", [](Scene&) {});
    engine.loadSceneNow("S");
    engine.markPersistent(engine.find("audio"));
    log.clear();
    // Gives both objects their start call. After the load, the level has its onDisable and
    // onDestroy, while audio gets neither.
    engine.frame(1 / 60.f);
    engine.loadScene("T");
    EXPECT_EQ(engine.activeSceneName(), "T") << "outside a frame the load is immediate";
    EXPECT_EQ(log, (std::vector<std::string>{"level.start", "audio.start", "level.onDisable", "level.onDestroy"}));
}

TEST_F(TreeTest, InactiveObjectsWakeOnFirstActivationAndStartBeforeTheirFirstFrame) {
    GameObject* o = engine.createObject("late");
    o->setActive(false);
    probe(o, "late");
    EXPECT_TRUE(log.empty());
    engine.frame(1 / 60.f);
    EXPECT_TRUE(log.empty());
    o->setActive(true);
    EXPECT_EQ(log, (std::vector<std::string>{"late.awake", "late.onEnable"}));
    engine.frame(1 / 60.f);
    // Switching off and on again repeats neither awake nor start; it gives onDisable and onEnable
    // alone.
    o->setActive(false);
    o->setActive(true);
    EXPECT_EQ(log, (std::vector<std::string>{"late.awake", "late.onEnable", "late.start", "late.onDisable",
                                             "late.onEnable"}));
}

TEST_F(TreeTest, DisabledBehaviourWakesButDoesNotStartUntilEnabled) {
    GameObject* o = engine.createObject("o");
    o->setActive(false);
    auto* p = probe(o, "p");
    // Disabled while its object is still inactive, so the first activation finds it disabled and
    // gives awake alone. The calls onEnable and start follow once it is enabled.
    p->setEnabled(false);
    o->setActive(true);
    engine.frame(1 / 60.f);
    EXPECT_EQ(log, (std::vector<std::string>{"p.awake"}));
    log.clear();
    p->setEnabled(true);
    engine.frame(1 / 60.f);
    EXPECT_EQ(log, (std::vector<std::string>{"p.onEnable", "p.start"}));
}

TEST_F(TreeTest, ReparentingKeepsTheWorldTransform) {
    GameObject* parent = engine.createObject("parent");
    parent->setLocalPosition({10, 5, 0});
    parent->setLocalScale({2, 2, 1});
    parent->setLocalEulerAngles({0, 0, 90});
    GameObject* child = engine.createObject("child");
    child->setPosition({11, 5, -1});
    child->setParent(parent, true);
    Vec3 p = child->position();
    EXPECT_NEAR(p.x, 11, 1e-4);
    EXPECT_NEAR(p.y, 5, 1e-4);
    EXPECT_NEAR(p.z, -1, 1e-4);
    // The child's world offset from the parent is (1, 0). Undoing the parent's 90 degree turn
    // gives (0, -1), and dividing by its scale of 2 gives (0, -0.5). The child's own scale must
    // likewise drop to 0.5 for its world scale to stay 1.
    Vec3 l = child->localPosition();
    EXPECT_NEAR(l.x, 0, 1e-4);
    EXPECT_NEAR(l.y, -0.5, 1e-4);
    EXPECT_NEAR(child->lossyScale().x, 1, 1e-5);
    child->setParent(nullptr, true);
    EXPECT_NEAR(child->position().x, 11, 1e-4);
    EXPECT_EQ(child->parent(), nullptr);
}

TEST_F(TreeTest, SiblingOrderFirstAndLast) {
    GameObject* p = engine.createObject("p");
    for (const char* n : {"a", "b", "c"}) engine.createObject(n, p);
    // The order a, b, c becomes b, c, a, and moving index 2 to the front restores a, b, c. An
    // index past the end gives null.
    p->child(0)->setAsLastSibling();
    EXPECT_EQ(p->child(0)->name, "b");
    EXPECT_EQ(p->child(2)->name, "a");
    p->child(2)->setAsFirstSibling();
    EXPECT_EQ(p->child(0)->name, "a");
    EXPECT_EQ(p->child(1)->siblingIndex(), 1);
    EXPECT_EQ(p->child(5), nullptr);
}

TEST(MathTest, EulerAnglesRoundTripInTheEngineOrder) {
    const Vec3 cases[] = {{0, 0, 0}, {0, 0, 30}, {0, 180, 0}, {10, 20, 30}, {0, 0, 270}, {45, 90, 0}};
    for (Vec3 e : cases) {
        // Different angle triples can describe one rotation, so the quaternions are compared
        // instead of the angles. For unit quaternions the dot product is 1 or -1 when both stand
        // for the same rotation.
        Quat q = Quat::euler(e);
        Quat back = Quat::euler(q.eulerAngles());
        // The same rotation, possibly with the opposite sign.
        float dot = q.x * back.x + q.y * back.y + q.z * back.z + q.w * back.w;
        EXPECT_NEAR(std::fabs(dot), 1.0f, 1e-4) << e.x << "," << e.y << "," << e.z;
    }
    Vec3 r = Quat::euler(0, 0, 90).rotate({1, 0, 0});
    EXPECT_NEAR(r.y, 1, 1e-6);
    // A negative angle comes back as its positive equivalent: -30 is returned as 330.
    EXPECT_NEAR(Quat::euler(0, 0, -30).eulerAngles().z, 330, 1e-3);
}

TEST(RandomTest, RangesStayInsideTheirBounds) {
    Random r(42);
    bool sawLow = false, sawHigh = false;
    for (int i = 0; i < 2000; ++i) {
        // The int overload excludes its upper bound and gives 1, 2 or 3; the float overload below
        // may return it.
        int v = r.range(1, 4);
        ASSERT_GE(v, 1);
        ASSERT_LT(v, 4);
        sawLow |= v == 1;
        sawHigh |= v == 3;
        float f = r.range(2.0f, 5.0f);
        ASSERT_GE(f, 2.0f);
        ASSERT_LE(f, 5.0f);
    }
    EXPECT_TRUE(sawLow && sawHigh);
    EXPECT_EQ(r.range(5, 5), 5) << "an empty range gives its lower end";
    Random a(7), b(7);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(a.range(0, 1000), b.range(0, 1000));
}

} // namespace
