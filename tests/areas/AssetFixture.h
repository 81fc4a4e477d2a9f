// A real engine over the built asset folder (its index, art and clips), at a chosen
// screen size, drawing headless. Tests skip when the assets were not built.
#pragma once

#include "common/TempDir.h"
#include "core/Engine.h"
#include "core/SceneDrawer.h"
#include "platform/headless/HeadlessPlatform.h"
#include "scenes/GameScenes.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

namespace ld::test {

inline bool assetsBuilt() { return std::filesystem::exists(std::string(LD_ASSET_DIR) + "/index.json"); }

struct AssetWorld {
    TempDir data;
    std::unique_ptr<HeadlessPlatform> platform;
    std::unique_ptr<Engine> engine;

    AssetWorld(int w, int h) {
        PlatformOptions o;
        o.width = w;
        o.height = h;
        platform = std::make_unique<HeadlessPlatform>(o);
        EngineConfig cfg;
        cfg.screenWidth = w;
        cfg.screenHeight = h;
        cfg.seed = 3;
        cfg.dataFolder = data.path();
        cfg.assetFolder = LD_ASSET_DIR;
        engine = std::make_unique<Engine>(cfg);
        engine->setAudioBackend(platform->createAudio());
        registerGameScenes(*engine);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine->frame(1.0f / 60.0f);
    }
    void draw() {
        if (RenderDevice* d = platform->renderer()) drawScene(*engine, *d);
    }
};

} // namespace ld::test
