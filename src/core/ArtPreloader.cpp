/*
 * Works off lists of sprites between frames: the expected scene's art, with made_ as the cursor
 * into it, and the wanted and unwanted art of the scene showing. Requests only change the lists;
 * afterFrame does the device work under a time budget, and beforeFrame drops outdated requests
 * when the engine's load count has changed.
 */
#include "core/ArtPreloader.h"

#include "core/Engine.h"
#include "core/RenderDevice.h"

#include <algorithm>
#include <chrono>

namespace ld {

void ArtPreloader::expect(Engine& engine, const std::string& scene) {
    art_ = engine.artOfScene(scene);
    // A scene without art counts as not expected, so afterFrame goes on serving wanted sprites.
    scene_ = art_.empty() ? std::string() : scene;
    made_ = 0;
    waited_ = 0;
}

void ArtPreloader::finish(RenderDevice& device) {
    for (; made_ < art_.size(); ++made_) device.prepare(*art_[made_], true);
}

void ArtPreloader::want(std::shared_ptr<Sprite> sprite) {
    if (!sprite) return;
    // Taking the sprite off the opposite list, here and in giveBack, lets the latest request win
    // and keeps it on one list at most.
    std::erase(unwanted_, sprite);
    if (std::find(wanted_.begin(), wanted_.end(), sprite) == wanted_.end()) wanted_.push_back(std::move(sprite));
}

void ArtPreloader::giveBack(std::shared_ptr<Sprite> sprite) {
    if (!sprite) return;
    std::erase(wanted_, sprite);
    if (std::find(unwanted_.begin(), unwanted_.end(), sprite) == unwanted_.end())
        unwanted_.push_back(std::move(sprite));
}

void ArtPreloader::beforeFrame(Engine& engine, RenderDevice& device) {
    // The count differs only at the first frame after a load, so later frames leave the lists
    // alone.
    if (engine.sceneLoads() == drawnLoads_) return;
    drawnLoads_ = engine.sceneLoads();
    wanted_.clear();
    unwanted_.clear();
    device.beginScene();
    if (engine.activeSceneName() == scene_) {
        // Whatever was not made in time is made as it is drawn.
        art_.clear();
        scene_.clear();
        made_ = 0;
    }
}

void ArtPreloader::afterFrame(RenderDevice& device) {
    for (const auto& sprite : unwanted_) device.giveBack(*sprite);
    unwanted_.clear();
    if (scene_.empty() && !wanted_.empty()) {
        using Clock = std::chrono::steady_clock;
        const auto end = Clock::now() + std::chrono::duration<double>(kStepBudget);
        while (!wanted_.empty()) {
            const double left = std::chrono::duration<double>(end - Clock::now()).count();
            if (left <= 0) break;
            // On false the sprite stays at the front and is taken up again next frame.
            if (!device.prepareInSteps(*wanted_.front(), left)) break;
            wanted_.erase(wanted_.begin());
        }
    }
    if (made_ >= art_.size()) return;
    // Twelve calls return here, the first also telling the device; making starts with the
    // thirteenth.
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
    // The budget is checked after each image, so a slow one can overrun it but every such frame
    // makes progress.
    do {
        device.prepare(*art_[made_++], true);
    } while (made_ < art_.size() && Clock::now() - start < budget);
}

} // namespace ld
