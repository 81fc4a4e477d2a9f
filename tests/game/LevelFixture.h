// A level scene built by the real scene data (without the art, which tests do not need),
// and the small moves a test makes in it: frames, taps at world points, lookups.
#pragma once

#include "common/TempDir.h"
#include "core/Animation.h"
#include "core/Camera.h"
#include "core/Engine.h"
#include "core/Resources.h"
#include "level/FishItem.h"
#include "level/LevelStatusController.h"
#include "level/PlayerMove.h"
#include "scenes/GameScenes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ld::test {

struct LevelFixture : ::testing::Test {
    // Each test its own data folder: leaving a level writes the found-objects file.
    TempDir data;
    Engine engine{EngineConfig{1366, 768, 7, data.path()}};

    void load(const std::string& scene = "GamePlay1") {
        registerGameScenes(engine);
        engine.loadSceneNow(scene);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine.frame(1.0f / 60.0f);
    }
    void seconds(float s) { frames(static_cast<int>(s * 60.0f + 0.5f)); }
    // Press on this frame, release on the next, at a world point.
    void tapWorld(Vec3 p) {
        Vec3 sp = engine.mainCamera()->worldToScreen(p);
        engine.queuePointerEvent({PointerEvent::Type::down, sp.x, sp.y});
        frames(1);
        engine.queuePointerEvent({PointerEvent::Type::up, sp.x, sp.y});
        frames(1);
    }
    GameObject* diver() { return engine.findWithTag("Player"); }
    PlayerMove* move() { return diver()->getComponent<PlayerMove>(); }
    LevelStatusController* status() { return engine.find("GameStatus")->getComponent<LevelStatusController>(); }
    std::vector<FishItem*> swimmingFish() {
        std::vector<FishItem*> out;
        engine.forEachLive([&out](GameObject& o) {
            if (auto* f = o.getComponent<FishItem>(); f && o.tag == "BigFish" && o.activeInHierarchy()) out.push_back(f);
        });
        return out;
    }
    // A voice clip of `length` seconds for fish `name` (boy and girl).
    void giveVoice(const std::string& name, float length) {
        for (int c = 0; c < 2; ++c) {
            auto clip = std::make_shared<AudioClip>();
            clip->length = length;
            engine.resources().addClip("Sound_Info_" + std::to_string(c) + "/" + name, clip);
        }
    }
};

} // namespace ld::test
