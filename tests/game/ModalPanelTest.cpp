// An open modal panel holds back every tap meant for what it covers: the game behind it
// stands still, and a button there must not act under the panel.
#include "aquarium/AquariumScrollController.h"
#include "core/UI.h"
#include "game/LevelFixture.h"
#include "shell/UIPanelController.h"

#include <functional>

using namespace ld;

namespace {

struct ModalPanelTest : test::LevelFixture {
    void tapButton(const std::string& name) {
        engine.ui().updateCanvases();
        GameObject* o = engine.find(name);
        ASSERT_TRUE(o) << name;
        const auto p = engine.ui().tapPoint(*o);
        ASSERT_TRUE(p);
        engine.queuePointerEvent({PointerEvent::Type::down, p->x, p->y});
        frames(1);
        engine.queuePointerEvent({PointerEvent::Type::up, p->x, p->y});
        frames(1);
    }
    // The container is off while no panel is open: found through its canvas.
    UIPanelController* panels() {
        return engine.find("Canvas")->findChild("Panels")->getComponent<UIPanelController>();
    }
};

struct Behind {
    const char* scene;
    const char* button;                 // covered by the open panel
    std::function<bool(Engine&)> acted; // whether pressing it did its work
};

TEST_F(ModalPanelTest, TheOpenPanelKeepsTapsFromTheButtonsBehindIt) {
    const std::vector<Behind> cases = {
        {"GamePlay1", "PlayGame",
         [](Engine& e) {
             GameObject* g = e.find("CardGame");
             return g && g->activeInHierarchy();
         }},
        {"Aquarium", "ShelfTab",
         [](Engine& e) { return e.find("Scroll View")->getComponent<AquariumScrollController>()->panelState; }},
    };
    registerGameScenes(engine);
    for (const Behind& c : cases) {
        SCOPED_TRACE(c.scene);
        engine.prefs().setInt("fishCount_GamePlay1", 10);
        engine.prefs().setInt("objectCount_GamePlay1", 3);
        engine.prefs().setInt("GamePlay1_Mini", 1);
        engine.loadSceneNow(c.scene);
        seconds(1);
        panels()->openPausePanel("pausePanel");
        frames(2);
        tapButton(c.button);
        seconds(1);
        EXPECT_FALSE(c.acted(engine)) << c.button << " acted under the open panel";
        // Closed again, the same tap works: the button itself is fine.
        panels()->closePanel();
        frames(2);
        tapButton(c.button);
        seconds(1);
        EXPECT_TRUE(c.acted(engine)) << c.button << " does nothing with the panel closed";
    }
}

} // namespace
