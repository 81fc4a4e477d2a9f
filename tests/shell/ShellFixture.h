// The screens around the levels built by the real scene data (without the art, which the
// tests do not need), and what a child does on them: taps on named objects, drags.
#pragma once

#include "common/TempDir.h"
#include "core/Camera.h"
#include "core/Engine.h"
#include "core/Resources.h"
#include "core/TextTable.h"
#include "core/UI.h"
#include "scenes/GameScenes.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

namespace ld::test {

struct ShellFixture : ::testing::Test {
    TempDir data; // the found-objects file of a visited level lands here
    MemoryPreferences store;
    std::unique_ptr<Engine> engine;

    // A new engine (a program start) over the same saved progress.
    void start(int w = 1366, int h = 768) {
        engine.reset();
        engine = std::make_unique<Engine>(EngineConfig{w, h, 3, data.path()});
        engine->setPreferences(&store);
        addEnglishTexts();
        registerGameScenes(*engine);
    }
    // The screens' English words come from the text sources, so a label reads as it does
    // in the game without the built assets.
    void addEnglishTexts() {
        std::ifstream in(LD_ENGLISH_TEXTS);
        std::stringstream body;
        body << in.rdbuf();
        TextTable english("en");
        std::string error;
        ASSERT_TRUE(english.parse(body.str(), error)) << LD_ENGLISH_TEXTS << ": " << error;
        for (const std::string& id : english.ids()) engine->resources().addText("en", id, *english.find(id));
    }
    void load(const std::string& scene, int w = 1366, int h = 768) {
        start(w, h);
        engine->loadSceneNow(scene);
        frames(1);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine->frame(1.0f / 60.0f);
    }
    void seconds(float s) { frames(static_cast<int>(s * 60.0f + 0.5f)); }
    std::string scene() const { return engine->activeSceneName(); }
    GameObject* find(const std::string& name) { return engine->find(name); }

    void down(Vec2 p) { engine->queuePointerEvent({PointerEvent::Type::down, p.x, p.y}); }
    void move(Vec2 p) { engine->queuePointerEvent({PointerEvent::Type::move, p.x, p.y}); }
    void up(Vec2 p) { engine->queuePointerEvent({PointerEvent::Type::up, p.x, p.y}); }
    // Press on this frame and release on the next, at a screen point (pixels, y up).
    void tap(Vec2 p) {
        down(p);
        frames(1);
        up(p);
        frames(1);
    }
    // Taps the centre of a named object's rectangle; fails the test when it is not there.
    bool tapObject(const std::string& name) {
        GameObject* o = find(name);
        if (!o) {
            ADD_FAILURE() << "no active object named " << name;
            return false;
        }
        auto p = engine->ui().tapPoint(*o);
        if (!p) {
            ADD_FAILURE() << name << " is not on screen";
            return false;
        }
        tap(*p);
        return true;
    }
};

} // namespace ld::test
