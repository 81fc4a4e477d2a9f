#include "LevelFixture.h"

#include "core/ModalPanels.h"
#include "core/UI.h"
#include "progress/Keys.h"

namespace ld::test {
namespace {

// A press on a button of the level's canvas is the button's alone: the diver does not
// swim towards it and a fish beneath it is not touched. The same press with the button
// gone reaches both, so the fish really lies under the finger.
TEST_F(LevelFixture, APressOnAButtonNeitherSteersTheDiverNorTouchesTheFishUnderIt) {
    load();
    frames(3);
    GameObject* pause = engine.find("PauseButton");
    ASSERT_NE(pause, nullptr);
    const auto at = engine.ui().tapPoint(*pause);
    ASSERT_TRUE(at.has_value());
    const Vec3 under = engine.mainCamera()->screenToWorld({at->x, at->y, 0});
    auto all = swimmingFish();
    ASSERT_FALSE(all.empty());
    FishItem* fish = all.front();
    fish->startFlag = false; // it waits under the button
    fish->gameObject().setPosition({under.x, under.y, fish->gameObject().position().z});
    GameObject* container = engine.find("Canvas")->findChild("Panels"); // hidden until a panel opens
    ASSERT_NE(container, nullptr);
    auto* panels = container->getComponent<ModalPanels>();

    struct Case {
        const char* name;
        bool buttonShown;
        bool reachesTheWorld;
    } cases[] = {
        {"on the pause button", true, false},
        {"where the button was", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        pause->setActive(c.buttonShown);
        move()->destination = diver()->position();
        const Vec3 before = move()->destination;
        engine.queuePointerEvent({PointerEvent::Type::down, at->x, at->y});
        frames(1);
        const bool steered = move()->destination.x != before.x || move()->destination.y != before.y;
        EXPECT_EQ(steered, c.reachesTheWorld);
        EXPECT_EQ(engine.find("Bubble(Clone)") != nullptr, c.reachesTheWorld);
        EXPECT_EQ(prefs().getString(keys::fish(fish->name)) == keys::kFishOk, c.reachesTheWorld);
        EXPECT_EQ(status()->fishCount, c.reachesTheWorld ? 1 : 0);
        engine.queuePointerEvent({PointerEvent::Type::up, at->x, at->y});
        frames(1);
        EXPECT_EQ(panels->isPanelShown("pausePanel"), c.buttonShown) << "the button still does its work";
        if (c.buttonShown) panels->closePanel();
        frames(1);
    }
}

} // namespace
} // namespace ld::test
