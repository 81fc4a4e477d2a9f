// Tweens: time-based changes of one property of a scene object.
//
//   Tween::scaleTo(obj, {1.5f, 1.5f, 1.5f}, {.time = 1.5f, .onComplete = [this] { ... }});
//   Tween::moveLocalTo(obj, target, {.time = 1.0f, .easing = Ease::linear});
//   Tween::valueTo(obj, 0, 100, [](float v) { ... }, {.time = 2.0f});
//
// Rules every caller can rely on:
// - One tween per kind per object. A request identical to the running tween of its kind
//   (same target, time, speed, easing, loop, space, delay and name; the callbacks are not
//   compared) is ignored, so a request may be repeated every frame. A different request
//   replaces the running one, which is dropped without its completion. Tweens of
//   different kinds run side by side.
// - A tween ends with the property exactly at its target; then onComplete runs. Looping
//   tweens never end. A completion may start tweens, stop them or destroy the object.
// - Start values are taken when the request is made (after the delay, if any). Rotation
//   moves each Euler angle the short way round, so 0 -> 180 passes through 90.
// - Tweens advance in scaled time, after the sequences of the frame: time scale 0 freezes
//   them. A tween whose object is inactive in the hierarchy waits until it is active again.
// - The object is held weakly: once it is destroyed (or its destruction requested) its
//   tweens stop silently.
// - stopAll leaves the properties where they are, without completions; a scale shake that
//   is stopped or replaced puts the scale back where the shake found it.
#pragma once

#include "core/Easing.h"
#include "core/Math.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace ld {

class GameObject;

enum class TweenKind : std::uint8_t {
    position,   // world or local position
    scale,      // local scale
    rotation,   // Euler angles in degrees, world or local
    alpha,      // the alpha of every Tintable of the object and its children
    value,      // a plain number handed to a callback each frame
    shakeScale, // random scale offsets that die away
};
inline constexpr int kTweenKindCount = 6;

enum class TweenLoop : std::uint8_t {
    none,     // runs once and completes
    loop,     // jumps back to the start and runs again, forever
    pingPong, // runs forward, then back, forever
};

enum class TweenSpace : std::uint8_t { world, local };

struct TweenOptions {
    // Duration in seconds of scaled time; used when speed is not positive.
    float time = 1.0f;
    // When positive: property units per second (world units for positions, degrees for
    // rotations); the duration becomes distance / speed, measured when the tween starts.
    float speed = 0.0f;
    Ease easing = Ease::easeOutExpo;
    TweenLoop loop = TweenLoop::none;
    // Position and rotation only; scale is always local.
    TweenSpace space = TweenSpace::world;
    // Seconds of scaled time before the tween takes its start values and begins.
    float delay = 0.0f;
    // Optional, for isRunningNamed.
    std::string name;
    // Runs once the final value has been applied; never for loops, replaced or stopped tweens.
    std::function<void()> onComplete;
};

// One request as the facade hands it to the system.
struct TweenRequest {
    TweenKind kind = TweenKind::position;
    Vec3 target{};      // position, scale, Euler angles, or shake amount per axis
    float from = 0;     // value tweens
    float to = 0;       // value tweens; alpha tweens use it as the target alpha
    std::function<void(float)> onUpdate; // value tweens
    TweenOptions options;
};

class TweenSystem {
public:
    TweenSystem();
    ~TweenSystem();
    TweenSystem(const TweenSystem&) = delete;
    TweenSystem& operator=(const TweenSystem&) = delete;

    // Starts a tween on obj; false when it was ignored (identical to the running one, or
    // no object).
    bool start(GameObject* obj, TweenRequest request);
    // Drops the object's tweens without completions (see the shake rule above).
    void stopAll(const GameObject* obj);
    void stop(const GameObject* obj, TweenKind kind);
    bool isRunning(const GameObject* obj) const;
    bool isRunning(const GameObject* obj, TweenKind kind) const;
    bool isRunningNamed(const GameObject* obj, std::string_view name) const;
    // Tweens held, including those waiting for their delay or for a dead object to be noticed.
    int count() const { return live_; }
    // Advances every running tween by dt seconds of scaled time (frame step 5).
    void advance(float dt);
    // Drops every tween without completions.
    void clear();

private:
    struct Slot;
    static std::uint64_t key(std::uint64_t objectId, TweenKind kind) {
        return objectId * kTweenKindCount + static_cast<std::uint64_t>(kind);
    }
    int find(const GameObject* obj, TweenKind kind) const;
    void release(int index, bool restoreShake);
    void begin(Slot& s, GameObject& obj);
    void apply(Slot& s, GameObject& obj, float progress);
    void finish(int index, GameObject& obj);

    std::vector<Slot> slots_;
    std::vector<int> free_;
    std::unordered_map<std::uint64_t, int> byKey_;
    std::uint64_t nextSerial_ = 1;
    int live_ = 0;
};

// The facade over Engine::current().tweens(). Every start function returns false when
// the request was ignored.
namespace Tween {
// Position to target in opts.space (world by default).
bool moveTo(GameObject* obj, Vec3 target, TweenOptions opts = {});
// Position to target in local space, whatever opts.space says.
bool moveLocalTo(GameObject* obj, Vec3 target, TweenOptions opts = {});
bool scaleTo(GameObject* obj, Vec3 target, TweenOptions opts = {});
// Rotation to Euler angles in degrees, in opts.space.
bool rotateTo(GameObject* obj, Vec3 eulerDegrees, TweenOptions opts = {});
// Alpha of every Tintable on obj and below it (inactive children too) to alpha.
bool fadeTo(GameObject* obj, float alpha, TweenOptions opts = {});
// Hands the eased number from `from` to `to` to onUpdate each frame; the last call gets
// exactly `to`. obj carries the tween (its life, its queries, its replace rule).
bool valueTo(GameObject* obj, float from, float to, std::function<void(float)> onUpdate, TweenOptions opts = {});
// Shakes the scale by up to amount per axis, dying away over opts.time and ending at the
// scale it had before. Easing, speed and loop are ignored.
bool shakeScale(GameObject* obj, Vec3 amount, TweenOptions opts);
bool shakeScale(GameObject* obj, Vec3 amount, float time);
void stopAll(const GameObject* obj);
void stop(const GameObject* obj, TweenKind kind);
bool isRunning(const GameObject* obj);
bool isRunning(const GameObject* obj, TweenKind kind);
bool isRunningNamed(const GameObject* obj, std::string_view name);
} // namespace Tween

} // namespace ld
