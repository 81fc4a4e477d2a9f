/*
 * Runs a real engine on small scenes and checks the order of the lifecycle and notification calls
 * its behaviours get. Recorder turns a call into a "label.call" string and appends it to the
 * vector behind gCalls, which the fixture points at its own member for the length of a test. A
 * test registers a scene, loads it, runs a frame or sends a notification, then compares the whole
 * vector, so a missing, extra or misplaced call fails it.
 */
#include "core/Behaviour.h"
#include "core/Engine.h"
#include "core/GameObject.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace ld;

namespace {

std::vector<std::string>* gCalls = nullptr;

class Recorder : public Behaviour {
    LD_COMPONENT(Recorder)
public:
    std::string label;
    void log(const std::string& what) {
        // Null before SetUp and after TearDown, so whatever a behaviour reports while the
        // fixture's engine is being destroyed is dropped.
        if (gCalls) gCalls->push_back(label + "." + what);
    }
    void awake() override { log("awake"); }
    void onEnable() override { log("onEnable"); }
    void onDisable() override { log("onDisable"); }
    void start() override { log("start"); }
    void fixedUpdate() override { log("fixedUpdate"); }
    void update() override { log("update"); }
    void lateUpdate() override { log("lateUpdate"); }
    void onDestroy() override { log("onDestroy"); }
    void onNotification(const Notification& n) override {
        log("notified:" + n.detail);
        if (destroyOnNotify) Engine::current().destroy(destroyOnNotify);
    }
    GameObject* destroyOnNotify = nullptr;
};

struct LifecycleTest : ::testing::Test {
    std::vector<std::string> calls;
    Engine engine;
    void SetUp() override { gCalls = &calls; }
    void TearDown() override { gCalls = nullptr; }
};

TEST_F(LifecycleTest, CallsComeInFrameOrder) {
    engine.registerScene("S", [](Scene& s) {
        auto* a = s.createObject("a");
        // The label is set after addComponent, yet the test expects "a.awake": waking waits until
        // the builder has returned.
        a->addComponent<Recorder>()->label = "a";
        auto* b = s.createObject("b", a);
        b->addComponent<Recorder>()->label = "b";
    });
    engine.loadSceneNow("S");
    EXPECT_EQ(calls, (std::vector<std::string>{"a.awake", "a.onEnable", "b.awake", "b.onEnable"}));
    calls.clear();
    engine.frame(0.02f);
    // A frame of 0.02 s holds one fixed step here, and a phase finishes for both objects before
    // the next begins.
    EXPECT_EQ(calls, (std::vector<std::string>{"a.start", "b.start", "a.fixedUpdate", "b.fixedUpdate",
                                               "a.update", "b.update", "a.lateUpdate", "b.lateUpdate"}));
}

// A panel that switched the diver off must still be able to tell it that it closed;
// objects that never woke have nothing to answer with.
TEST_F(LifecycleTest, NotificationsReachWokenBehavioursEvenWhenSwitchedOff) {
    engine.registerScene("S", [](Scene& s) {
        auto* a = s.createObject("a");
        a->addComponent<Recorder>()->label = "a";
        auto* off = s.createObject("off", a);
        off->addComponent<Recorder>()->label = "off";
        auto* never = s.createObject("never");
        never->addComponent<Recorder>()->label = "never";
        never->setActive(false);
    });
    engine.loadSceneNow("S");
    engine.find("off")->getComponent<Recorder>()->setEnabled(false);
    engine.find("a")->setActive(false);
    // Drops the wake calls and the onDisable calls of the two switches above, leaving what notify
    // causes.
    calls.clear();
    engine.notify({Notification::Kind::panelClosed, "x"});
    EXPECT_EQ(calls, (std::vector<std::string>{"a.notified:x", "off.notified:x"}));
}

TEST_F(LifecycleTest, AnObjectDestroyedDuringANotificationIsNotToldAfterwards) {
    engine.registerScene("S", [](Scene& s) {
        auto* a = s.createObject("a");
        auto* ra = a->addComponent<Recorder>();
        ra->label = "a";
        auto* b = s.createObject("b");
        b->addComponent<Recorder>()->label = "b";
        ra->destroyOnNotify = b;
    });
    engine.loadSceneNow("S");
    calls.clear();
    engine.notify({Notification::Kind::appSuspending, ""});
    EXPECT_EQ(calls, (std::vector<std::string>{"a.notified:"}));
}

} // namespace
