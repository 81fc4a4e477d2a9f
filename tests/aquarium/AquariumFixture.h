// The aquarium built by the real scene data (without the art, which tests do not need),
// over saved progress that outlives each visit, and what a child's finger does in it:
// taps, pulls and drags in screen pixels (y up) or at world points, frame by frame.
#pragma once

#include "aquarium/AquariumDragDrop.h"
#include "aquarium/AquariumScrollController.h"
#include "aquarium/AquariumStoreOperations.h"
#include "aquarium/AquariumTrashController.h"
#include "common/TempDir.h"
#include "core/Camera.h"
#include "core/Engine.h"
#include "core/Log.h"
#include "core/PhysicsArea.h"
#include "core/UI.h"
#include "progress/HiddenObjectsFile.h"
#include "progress/Keys.h"
#include "scenes/GameScenes.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace ld::test {

struct AquariumFixture : ::testing::Test {
    TempDir data; // the found-objects file lives here
    MemoryPreferences store;
    std::unique_ptr<Engine> engine;
    std::vector<std::string> log;
    int width = 1024, height = 768; // narrow enough for the shelf to scroll

    void SetUp() override {
        logging::setStderr(false);
        logging::setSink([this](const std::string& l) { log.push_back(l); });
    }
    void TearDown() override {
        engine.reset();
        logging::setSink(nullptr);
        logging::setStderr(true);
    }

    // A program start straight into the aquarium, run to its first frame. Whatever the
    // visit before placed is saved as that visit's engine goes.
    void open() {
        engine.reset();
        log.clear();
        engine = std::make_unique<Engine>(EngineConfig{width, height, 3, data.path()});
        engine->setPreferences(&store);
        registerGameScenes(*engine);
        engine->loadSceneNow("Aquarium");
        frames(1);
    }
    // Leaves the aquarium for the menu, as the pause panel's home button does at its end.
    void leave() {
        engine->loadSceneNow("Menu");
        frames(1);
    }
    // Opens the shelf and waits until it has come down.
    void shelfDown() {
        shelf()->panelOperation();
        seconds(1.5f);
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i) engine->frame(1.0f / 60.0f);
    }
    void seconds(float s) { frames(static_cast<int>(s * 60.0f + 0.5f)); }

    GameObject* find(const std::string& name) { return engine->find(name); }
    AquariumScrollController* shelf() { return find("Scroll View")->getComponent<AquariumScrollController>(); }
    GameObject* content() { return shelf()->scrollItemContentPanel.get(); }
    GameObject* entry(const std::string& name) { return content()->findChild(name); }
    GameObject* items() { return find("AquariumObjects"); }
    GameObject* bin() { return find("Trash"); }
    AquariumStoreOperations* storeOps() { return find("CoinDisplay")->getComponent<AquariumStoreOperations>(); }
    std::vector<std::string> entryNames() {
        std::vector<std::string> out;
        for (auto& c : content()->children()) out.push_back(c->name);
        return out;
    }
    std::vector<GameObject*> placed() {
        std::vector<GameObject*> out;
        for (auto& c : items()->children())
            if (!c->isDestroyRequested()) out.push_back(c.get());
        return out;
    }
    bool interactable(GameObject* o) { return o->getComponent<Button>()->interactable(); }
    bool areaOn(GameObject* o) { return o->getComponent<TriggerArea>()->enabled(); }
    int count(const std::string& line) { return static_cast<int>(std::count(log.begin(), log.end(), line)); }

    // ---- the finger, in screen pixels (origin bottom-left, y up) ----
    Vec2 screenOf(Vec3 world) { return engine->mainCamera()->worldToScreen(world).xy(); }
    Vec3 worldOf(Vec2 screen) { return engine->mainCamera()->screenToWorld({screen.x, screen.y, 0}); }
    Vec2 centreOf(GameObject* o) { return *engine->ui().tapPoint(*o); }
    void down(Vec2 p) { engine->queuePointerEvent({PointerEvent::Type::down, p.x, p.y}); }
    void moveTo(Vec2 p) { engine->queuePointerEvent({PointerEvent::Type::move, p.x, p.y}); }
    void up(Vec2 p) { engine->queuePointerEvent({PointerEvent::Type::up, p.x, p.y}); }
    // Press at `from`, travel to `to` in `steps` frames, stay held one frame there.
    void pressAndMove(Vec2 from, Vec2 to, int steps = 12) {
        down(from);
        frames(1);
        for (int i = 1; i <= steps; ++i) {
            moveTo(from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps)));
            frames(1);
        }
        frames(1);
    }
    void release(Vec2 at) {
        up(at);
        frames(1);
    }
    void drag(Vec2 from, Vec2 to, int steps = 12) {
        pressAndMove(from, to, steps);
        release(to);
    }
    void tap(Vec2 p) {
        down(p);
        frames(1);
        up(p);
        frames(1);
    }
    // Pulls an entry straight down into the water and lets go at the world point.
    GameObject* pullOut(const std::string& name, Vec3 to) {
        const Vec2 from = centreOf(entry(name));
        pressAndMove(from, from + Vec2{0, -40}, 4);
        pressAndMove(from + Vec2{0, -40}, screenOf(to), 10);
        release(screenOf(to));
        return find(name + "_item");
    }
};

} // namespace ld::test
