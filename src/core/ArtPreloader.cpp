#include "core/ArtPreloader.h"

#include "core/Engine.h"
#include "core/RenderDevice.h"

#include <chrono>

namespace ld {

void ArtPreloader::expect(Engine& engine, const std::string& scene) {
    art_ = engine.artOfScene(scene);
    scene_ = art_.empty() ? std::string() : scene;
    made_ = 0;
    waited_ = 0;
}

void ArtPreloader::finish(RenderDevice& device) {
    for (; made_ < art_.size(); ++made_) device.prepare(*art_[made_], true);
}

void ArtPreloader::beforeFrame(Engine& engine, RenderDevice& device) {
    if (engine.sceneLoads() == drawnLoads_) return;
    drawnLoads_ = engine.sceneLoads();
    device.beginScene();
    if (engine.activeSceneName() == scene_) {
        // Whatever was not made in time is made as it is drawn.
        art_.clear();
        scene_.clear();
        made_ = 0;
    }
}

void ArtPreloader::afterFrame(RenderDevice& device) {
    if (made_ >= art_.size()) return;
    if (waited_ < kSettleFrames) {
        if (waited_++ == 0) {
            // What the next scene shares with this one stays; the rest may go once hidden.
            for (const auto& sprite : art_) device.prepare(*sprite, false);
            device.nextSceneExpected();
        }
        return;
    }
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    const auto budget = std::chrono::duration<double>(kFrameBudget);
    // Those made earlier stay wanted: another scene may have begun meanwhile.
    for (std::size_t i = 0; i < made_; ++i) device.prepare(*art_[i], false);
    do {
        device.prepare(*art_[made_++], true);
    } while (made_ < art_.size() && Clock::now() - start < budget);
}

} // namespace ld
