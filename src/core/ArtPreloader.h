// Art loaded ahead: while one scene still shows (the splash, a loading screen), the
// images of the scene expected next are made ready a few at a time, after each frame's
// drawing, so that the new scene's first frame decodes nothing. All on the main loop:
// each frame spends about kFrameBudget on it (at least one image), so the screen that
// shows meanwhile keeps moving.
//
// The drawer (drawScene) runs it around every frame: before the first frame of a newly
// loaded scene it tells the device that a scene begins (RenderDevice::beginScene), and
// when that scene is the one expected, the wait is over. A later expect() replaces an
// earlier one; a scene that comes unexpected simply makes its images as it draws them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace ld {

class Engine;
class RenderDevice;
struct Sprite;

class ArtPreloader {
public:
    static constexpr double kFrameBudget = 0.006; // seconds of each frame
    // Frames drawn after expect() before the first image is made: a loading screen that
    // covers the scene before has settled over it, and a device may have given back
    // what it hides (told at the first of them: RenderDevice::nextSceneExpected), before
    // the new images come.
    static constexpr int kSettleFrames = 12;
    // Of each frame, for the art the scene showing wants soon (want()).
    static constexpr double kStepBudget = 0.004;

    // The scene expected next; its images (Engine::artOfScene) are made from the next
    // frame on.
    void expect(Engine& engine, const std::string& scene);
    // Makes every image of the expected scene now (before a program's first frame).
    void finish(RenderDevice& device);
    const std::string& expected() const { return scene_; }
    // Images of the expected scene not made yet.
    std::size_t left() const { return art_.size() - made_; }

    // Art the scene showing will draw soon (a cave room as the diver nears it), made a
    // part at a time after each frame's drawing, within kStepBudget, while no other scene
    // is expected. A new scene forgets what the one before wanted.
    void want(std::shared_ptr<Sprite> sprite);
    // Art the scene showing may go without for a while (RenderDevice::giveBack).
    void giveBack(std::shared_ptr<Sprite> sprite);
    std::size_t wanted() const { return wanted_.size(); }

    // drawScene's part, before and after drawing a frame.
    void beforeFrame(Engine& engine, RenderDevice& device);
    void afterFrame(RenderDevice& device);

private:
    std::string scene_;
    std::vector<std::shared_ptr<Sprite>> art_;
    std::size_t made_ = 0;
    int waited_ = 0;
    std::uint64_t drawnLoads_ = 0; // Engine::sceneLoads() at the last frame drawn
    std::vector<std::shared_ptr<Sprite>> wanted_, unwanted_;
};

} // namespace ld
