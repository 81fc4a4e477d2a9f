// Engine: the one main loop, the object tree of the loaded scene, and the engine's
// documented singletons: time, the random generator and the active scene.
// Exactly one Engine exists at a time (tests make a fresh one per case); behaviours
// reach it through Engine::current() or the small accessors below.
//
// One frame (frame()):
//   1 input: queued pointer events become this frame's pointer state; UI clicks dispatch
//   2 start() for behaviours that have not started
//   3 physics: for each 0.02 s of accumulated scaled time: fixedUpdate() of every
//     behaviour, world step, trigger enter/stay/leave reports
//   4 update()
//   5 downloads move on (finished ones are done), sequences whose wait is over resume;
//     then tweens advance
//   6 lateUpdate()
//   7 drawing (the draw callback handed to frame())
//   8 deferred destroys (children first, onDisable then onDestroy), then a requested
//     scene load: every object of the old scene is destroyed the same way except the
//     persistent ones, the new scene is built and woken.
#pragma once

#include "core/GameObject.h"
#include "core/Preferences.h"
#include "core/Scene.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace ld {

class Behaviour;
class Camera;
class PhysicsWorld;
class TweenSystem;
class UISystem;
class SequenceScheduler;
class AudioBackend;
class HttpClient;
class Resources;

struct TimeState {
    double time = 0;              // scaled seconds since start
    double unscaledTime = 0;      // real seconds since start
    float deltaTime = 0;          // scaled frame time (the physics step inside fixedUpdate)
    float unscaledDeltaTime = 0;
    float smoothDeltaTime = 0;    // scaled, smoothed over recent frames
    float timeScale = 1;          // 0 freezes scaled time, physics, tweens and waits
    float fixedDeltaTime = 0.02f;
    float maximumDeltaTime = 1.0f / 3.0f;
    double fixedAccumulator = 0;
    std::uint64_t frameCount = 0; // frames completed
};

// The pointer: the mouse or the first touch finger.
// Screen pixels with the origin at the bottom-left corner and y up.
struct PointerEvent {
    enum class Type { down, move, up };
    Type type;
    float x, y;
};
// A press and a release inside one frame count as both pressed and released.
struct PointerState {
    bool pressed = false;   // went down this frame
    bool held = false;      // down at the end of this frame
    bool released = false;  // went up this frame
    Vec2 position{};        // where it was last seen
    float motionX = 0;      // horizontal movement while held this frame, pixels x 0.1
};

// The engine's random generator. Whole numbers in [m, n), reals in [a, b].
class Random {
public:
    explicit Random(std::uint32_t seed = 0) : gen_(seed) {}
    void seed(std::uint32_t s) { gen_.seed(s); }
    int range(int m, int n);
    float range(float a, float b);
    float value() { return range(0.0f, 1.0f); }

private:
    std::mt19937 gen_;
};

struct EngineConfig {
    int screenWidth = 1366;
    int screenHeight = 768;
    std::uint32_t seed = 0;
    std::string dataFolder = ".";
    std::string assetFolder;
};

class Engine {
public:
    explicit Engine(EngineConfig config = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& current();
    static Engine* currentOrNull();

    // ---- scenes ----------------------------------------------------------------
    using SceneBuilder = std::function<void(Scene&)>;
    // Build indices follow the order of registration, from 0.
    void registerScene(const std::string& name, SceneBuilder builder);
    bool hasScene(const std::string& name) const;
    std::optional<std::string> sceneNameAt(int buildIndex) const;
    // Requests a load at the end of the frame (at once outside a frame); an unknown scene
    // is logged and ignored.
    void loadScene(const std::string& name);
    void loadScene(int buildIndex);
    // Loads at once; only outside a frame (start-up, tests).
    void loadSceneNow(const std::string& name);
    Scene* activeScene() const { return active_.get(); }
    std::string activeSceneName() const;

    // ---- objects ---------------------------------------------------------------
    // A new live object (a root of the active scene when parent is null), woken at once.
    GameObject* createObject(std::string name, GameObject* parent = nullptr);
    // Copies a template (or any object) under parent; the copy is named name + "(Clone)",
    // keeps the template's local transform and is woken at once.
    GameObject* instantiate(const GameObject& tmpl, GameObject* parent = nullptr);
    GameObject* instantiate(const GameObject& tmpl, Vec3 worldPosition, GameObject* parent = nullptr);
    // Destroys the object and its children at the end of the frame.
    void destroy(GameObject* obj);
    // The root of obj survives scene loads from now on.
    void markPersistent(GameObject* obj);
    // First active object of that name (or tag) in tree order, not counting objects whose
    // destruction is pending; the active scene first, then the persistent objects.
    GameObject* find(const std::string& name) const;
    GameObject* findWithTag(const std::string& tag) const;
    std::vector<GameObject*> findAllWithTag(const std::string& tag) const;
    // Every live object in tree order, active or not.
    void forEachLive(const std::function<void(GameObject&)>& fn) const;
    const std::vector<std::shared_ptr<GameObject>>& persistentRoots() const;
    // Destroys every object with its destroy calls (the program is ending).
    void shutdown();

    // ---- the loop --------------------------------------------------------------
    void queuePointerEvent(PointerEvent e) { pendingPointer_.push_back(e); }
    // Runs one frame of unscaledDt seconds; `draw` is step 7.
    void frame(float unscaledDt, const std::function<void()>& draw = {});
    bool inFrame() const { return inFrame_; }

    // ---- state and services ----------------------------------------------------
    TimeState& time() { return time_; }
    const PointerState& pointer() const { return pointer_; }
    Random& random() { return random_; }
    int screenWidth() const { return screenW_; }
    int screenHeight() const { return screenH_; }
    void setScreenSize(int w, int h) { screenW_ = w; screenH_ = h; }
    // The active camera tagged "MainCamera", else the first active camera; may be null.
    Camera* mainCamera() const;
    PreferencesStore& prefs() { return *prefs_; }
    // The engine does not own the store; it must outlive the engine (or be replaced).
    void setPreferences(PreferencesStore* store) { prefs_ = store ? store : &memoryPrefs_; }
    const std::string& dataFolder() const { return config_.dataFolder; }
    Resources& resources() { return *resources_; }
    PhysicsWorld& physics() { return *physics_; }
    TweenSystem& tweens() { return *tweens_; }
    UISystem& ui() { return *ui_; }
    SequenceScheduler& sequences() { return *sequences_; }
    AudioBackend& audio() { return *audio_; }
    void setAudioBackend(std::unique_ptr<AudioBackend> backend);
    // The HTTP client (Http.h); until one is set, every request fails as offline.
    HttpClient& http() { return *http_; }
    void setHttpClient(std::unique_ptr<HttpClient> client);
    int targetFrameRate() const { return targetFrameRate_; }
    void setTargetFrameRate(int fps) { targetFrameRate_ = fps; }
    // Opens an http or https address with the system; anything else is refused.
    std::function<bool(const std::string&)> urlOpener;
    void requestQuit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }

    // ---- internals used by GameObject and Behaviour -----------------------------
    void wakeTree(GameObject& root);
    void sleepTree(GameObject& root);
    void behaviourEnabledChanged(Behaviour& b, bool enabled);
    bool isBuildingScene() const { return building_; }
    // Runs an engine callback in tree order over every behaviour (a snapshot).
    void forEachBehaviour(const std::function<void(Behaviour&)>& fn);

private:
    void collectBehaviours(std::vector<Behaviour*>& out) const;
    void processInput();
    void runDestroys();
    void destroyNow(GameObject& obj);
    void unloadActive();
    void buildScene(const std::string& name);

    EngineConfig config_;
    TimeState time_;
    PointerState pointer_;
    std::vector<PointerEvent> pendingPointer_;
    bool pointerDown_ = false;
    Random random_;
    int screenW_, screenH_;
    int targetFrameRate_ = 60;
    bool quitRequested_ = false;
    bool inFrame_ = false;
    bool building_ = false;

    struct SceneEntry {
        std::string name;
        SceneBuilder builder;
    };
    std::vector<SceneEntry> scenes_;
    std::unique_ptr<Scene> active_;
    std::unique_ptr<Scene> persistentScene_;
    mutable Ref<Camera> cameraCache_;
    bool shutDown_ = false;
    std::optional<std::string> pendingLoad_;
    std::vector<std::weak_ptr<GameObject>> destroyQueue_;
    std::vector<std::pair<GameObject*, std::weak_ptr<Component>>> removeQueue_;

    MemoryPreferences memoryPrefs_;
    PreferencesStore* prefs_;
    std::unique_ptr<Resources> resources_;
    std::unique_ptr<PhysicsWorld> physics_;
    std::unique_ptr<TweenSystem> tweens_;
    std::unique_ptr<UISystem> ui_;
    std::unique_ptr<SequenceScheduler> sequences_;
    std::unique_ptr<AudioBackend> audio_;
    std::unique_ptr<HttpClient> http_;
    std::vector<Behaviour*> scratch_;

    friend class GameObject;
};

// Short accessors for behaviours.
namespace Time {
inline float deltaTime() { return Engine::current().time().deltaTime; }
inline float unscaledDeltaTime() { return Engine::current().time().unscaledDeltaTime; }
inline float smoothDeltaTime() { return Engine::current().time().smoothDeltaTime; }
inline float fixedDeltaTime() { return Engine::current().time().fixedDeltaTime; }
inline double time() { return Engine::current().time().time; }
inline double unscaledTime() { return Engine::current().time().unscaledTime; }
inline float timeScale() { return Engine::current().time().timeScale; }
inline void setTimeScale(float s) { Engine::current().time().timeScale = s; }
inline std::uint64_t frameCount() { return Engine::current().time().frameCount; }
} // namespace Time

namespace Input {
inline bool pointerPressed() { return Engine::current().pointer().pressed; }
inline bool pointerHeld() { return Engine::current().pointer().held; }
inline bool pointerReleased() { return Engine::current().pointer().released; }
inline Vec2 pointerPosition() { return Engine::current().pointer().position; }
inline float pointerMotionX() { return Engine::current().pointer().motionX; }
} // namespace Input

inline PreferencesStore& prefs() { return Engine::current().prefs(); }
inline Random& random() { return Engine::current().random(); }
inline GameObject* findObject(const std::string& name) { return Engine::current().find(name); }
inline GameObject* findWithTag(const std::string& tag) { return Engine::current().findWithTag(tag); }
inline std::string activeSceneName() { return Engine::current().activeSceneName(); }
inline void destroy(GameObject* obj) { Engine::current().destroy(obj); }

} // namespace ld
