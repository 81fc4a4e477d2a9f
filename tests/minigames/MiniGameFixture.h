// A level with its mini-game, headless: the real first area (memory cards), and small
// levels named "GamePlay2" (the sort game) and "GamePlay3" (the endless swim) built by
// the same level sections, with a few fish and nothing else to find. Pictures and
// sounds are stand-ins named after their paths, so a test can tell them apart.
#pragma once

#include "game/LevelFixture.h"

#include "audio/MusicManager.h"
#include "audio/SoundManager.h"
#include "core/Log.h"
#include "core/ModalPanels.h"
#include "core/Sprite.h"
#include "core/Tween.h"
#include "core/UI.h"
#include "progress/Keys.h"
#include "scenes/GamePlay1.h"
#include "scenes/LevelBuilder.h"
#include "scenes/minigames/LevelMiniGame.h"

#include <algorithm>
#include <string>
#include <vector>

namespace ld::test {

inline LevelDef smallLevel(const std::string& scene, LevelDef::MiniGame::Kind kind, int area) {
    LevelDef d;
    d.sceneName = scene;
    d.bandArt = "Backgrounds/area" + std::to_string(area) + "_band";
    d.depth = 1;
    d.spawnPositions = {{-12, 3}, {-12, -3}};
    d.spawners = {{10 * area - 9, 2.0f}, {10 * area - 8, 2.5f}};
    d.miniGame = {kind, creaturePictures(area)};
    return d;
}

struct MiniGameFixture : LevelFixture {
    std::vector<std::string> log;

    void SetUp() override {
        logging::setStderr(false);
        logging::setSink([this](const std::string& l) { log.push_back(l); });
        prefs().setInt(std::string(keys::kSound), 1);
        prefs().setInt(std::string(keys::kMusic), 1);
        for (int n = 1; n <= 41; ++n) {
            auto sp = std::make_shared<Sprite>();
            sp->name = "fish" + std::to_string(n);
            sp->width = 300;
            sp->height = 200;
            sp->pixelsPerUnit = 200;
            engine.resources().addSprite("MiniGames/fish" + std::to_string(n), sp);
        }
        for (const char* path : {"Effects/click", "Effects/card_flip", "Effects/card_match", "Effects/card_mismatch",
                                 "Effects/swim_up", "Effects/bump", "Effects/sort_ok", "Effects/sort_wrong",
                                 "Music/main", "Music/minigame", "Music/endless"}) {
            auto clip = std::make_shared<AudioClip>();
            clip->name = path;
            clip->length = std::string(path).starts_with("Music") ? 600.0f : 0.4f;
            engine.resources().addClip(path, clip);
        }
    }
    void TearDown() override {
        logging::setSink(nullptr);
        logging::setStderr(true);
    }

    // Enters a level scene and runs until sound and music follow their settings.
    void enter(const std::string& scene) {
        registerGameScenes(engine);
        using Kind = LevelDef::MiniGame::Kind;
        engine.registerScene("GamePlay2", [](Scene& s) { buildLevel(s, smallLevel("GamePlay2", Kind::sort, 2)); });
        engine.registerScene("GamePlay3", [](Scene& s) { buildLevel(s, smallLevel("GamePlay3", Kind::endless, 3)); });
        engine.loadSceneNow(scene);
        engine.time().timeScale = 1; // as every scene change through the loading screen does
        frames(6);
        // Full counters with the game's key still unset make its panel due at the start of
        // the visit; the child closes it before going to the chest.
        if (GameObject* panels = findAny("Panels"); panels && panels->activeSelf())
            if (auto* p = panels->getComponent<ModalPanels>()) {
                p->closePanel();
                frames(1);
            }
    }
    void unlock(const std::string& scene) { prefs().setInt(keys::miniGame(scene), 1); }

    // Press on one frame, release on the next, on the middle of a UI element.
    void tapUI(const GameObject& o) {
        auto p = engine.ui().tapPoint(o);
        ASSERT_TRUE(p.has_value()) << o.name;
        engine.queuePointerEvent({PointerEvent::Type::down, p->x, p->y});
        frames(1);
        engine.queuePointerEvent({PointerEvent::Type::up, p->x, p->y});
        frames(1);
    }
    void tapScreen(Vec2 p) {
        engine.queuePointerEvent({PointerEvent::Type::down, p.x, p.y});
        frames(1);
        engine.queuePointerEvent({PointerEvent::Type::up, p.x, p.y});
        frames(1);
    }
    Vec2 screenOf(Vec3 world) {
        Vec3 s = engine.mainCamera()->worldToScreen(world);
        return {s.x, s.y};
    }
    void openGame() { tapUI(*engine.find("PlayGame")); }
    // The first live object of that name, shown or not.
    GameObject* findAny(const std::string& name) {
        GameObject* out = nullptr;
        engine.forEachLive([&](GameObject& o) {
            if (!out && o.name == name && !o.isDestroyRequested()) out = &o;
        });
        return out;
    }

    // The clip the effect player and the music player play now ("" when silent).
    std::string playing(const char* player) {
        GameObject* o = engine.find(player);
        auto* src = o ? o->getComponent<AudioSource>() : nullptr;
        return src && src->isPlaying() && src->clip ? src->clip->name : "";
    }
    std::string effect() { return playing("Sound"); }
    std::string music() { return playing("Music"); }

    // A counter pops: its highlight shows and its label grows.
    bool pulsing(const Ref<Text>& label) {
        GameObject& o = label->gameObject();
        return o.parent()->child(1)->activeSelf() && Tween::isRunning(&o, TweenKind::scale);
    }
    int logCount(const std::string& line) { return static_cast<int>(std::count(log.begin(), log.end(), line)); }
    float timeScale() { return engine.time().timeScale; }
};

} // namespace ld::test
