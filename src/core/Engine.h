// Engine: the one main loop and the object tree of the loaded scene. It composes the
// engine's services, each in its own header: the clock (Time.h), the pointer (Input.h),
// the random generator (Random.h), the scenes (SceneManager.h), and the physics, tweens,
// sequences, UI, audio and resources.
// Exactly one Engine exists at a time (tests make a fresh one per case); behaviours
// reach it through Engine::current() or the small accessors of those headers.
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
#include "core/Input.h"
#include "core/Notification.h"
#include "core/Preferences.h"
#include "core/Random.h"
#include "core/Scene.h"
#include "core/SceneManager.h"
#include "core/Time.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ld {

class ArtPreloader;
class Behaviour;
class Camera;
class PhysicsWorld;
class TweenSystem;
class UISystem;
class SequenceScheduler;
class AudioBackend;
class HttpClient;
class Resources;
struct Sprite;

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
    // Loads at once outside a frame (start-up, tests). Called while a frame runs (from an
    // update, a listener, a sequence), while a scene is being built or torn down, it is
    // a loadScene: the objects being walked must not go before the frame is over.
    void loadSceneNow(const std::string& name);
    Scene* activeScene() const { return scenes_.active(); }
    // Scene loads so far; a drawer tells a new scene by it.
    std::uint64_t sceneLoads() const { return sceneLoads_; }
    // The images a scene shows as it starts: the sprites of the active objects its
    // builder makes, found by building it aside (never live, as templates are, with the
    // random numbers left as they were). Empty for a scene not in the build and while a
    // scene is being built or changed.
    std::vector<std::shared_ptr<Sprite>> artOfScene(const std::string& name);
    // Art loaded ahead of the scene expected next (ArtPreloader.h).
    ArtPreloader& art() { return *art_; }
    std::string activeSceneName() const;

    // ---- objects ---------------------------------------------------------------
    // A new live object (a root of the active scene when parent is null), woken at once.
    GameObject* createObject(std::string name, GameObject* parent = nullptr);
    // Copies a template (or any object) under parent; the copy is named name + "(Clone)",
    // keeps the template's local transform (or is put at worldPosition) and is woken at once.
    GameObject* instantiate(const GameObject& tmpl, GameObject* parent = nullptr) {
        return instantiateAt(tmpl, parent, nullptr);
    }
    GameObject* instantiate(const GameObject& tmpl, Vec3 worldPosition, GameObject* parent = nullptr) {
        return instantiateAt(tmpl, parent, &worldPosition);
    }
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
    void queuePointerEvent(PointerEvent e) { input_.queue(e); }
    // Runs one frame of unscaledDt seconds; `draw` is step 7.
    void frame(float unscaledDt, const std::function<void()>& draw = {});
    bool inFrame() const { return inFrame_; }

    // ---- state and services ----------------------------------------------------
    TimeState& time() { return time_; }
    const PointerState& pointer() const { return input_.state(); }
    Random& random() { return random_; }
    int screenWidth() const { return screenW_; }
    int screenHeight() const { return screenH_; }
    // A size other than the current one tells every behaviour (screenResized) at once; a
    // size without area (a minimised window) is ignored and the last real one stands.
    void setScreenSize(int w, int h);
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
    // The app leaves the foreground (minimised, hidden, a phone's home button, the system
    // about to close it): sound pauses, every behaviour hears appSuspending and saves what
    // it would save on leaving the scene, the preferences are flushed. The time scale is
    // left alone; no frames are run until resume(). Repeated calls do nothing.
    void suspend();
    void resume();
    bool suspended() const { return suspended_; }
    void requestQuit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }

    // ---- internals used by GameObject and Behaviour -----------------------------
    void wakeTree(GameObject& root);
    void sleepTree(GameObject& root);
    void behaviourEnabledChanged(Behaviour& b, bool enabled);
    bool isBuildingScene() const { return building_; }
    // Runs an engine callback in tree order over every behaviour (a snapshot).
    void forEachBehaviour(const std::function<void(Behaviour&)>& fn);
    // Tells every woken behaviour of a live object, in tree order (Notification.h).
    void notify(const Notification& n);

private:
    GameObject* instantiateAt(const GameObject& tmpl, GameObject* parent, const Vec3* worldPosition);
    void collectBehaviours(std::vector<Behaviour*>& out) const;
    void runDestroys();
    void destroyNow(GameObject& obj);
    void unloadActive();
    void buildScene(const std::string& name);
    // Unloads the active scene, then builds and wakes the named one.
    void changeScene(const std::string& name);
    // Carries out the loads requested meanwhile (a scene's start-up may ask for another).
    void runRequestedLoads();

    EngineConfig config_;
    TimeState time_;
    PointerInput input_;
    Random random_;
    int screenW_, screenH_;
    int targetFrameRate_ = 60;
    bool quitRequested_ = false;
    bool suspended_ = false;
    bool inFrame_ = false;
    bool building_ = false;
    bool changingScene_ = false; // unloading, building and waking a scene

    SceneManager scenes_;
    std::uint64_t sceneLoads_ = 0;
    std::unique_ptr<ArtPreloader> art_;
    mutable Ref<Camera> cameraCache_;
    bool shutDown_ = false;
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
inline PreferencesStore& prefs() { return Engine::current().prefs(); }
inline GameObject* findObject(const std::string& name) { return Engine::current().find(name); }
inline GameObject* findWithTag(const std::string& tag) { return Engine::current().findWithTag(tag); }
inline std::string activeSceneName() { return Engine::current().activeSceneName(); }
inline void destroy(GameObject* obj) { Engine::current().destroy(obj); }

} // namespace ld
