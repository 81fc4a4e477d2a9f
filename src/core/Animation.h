// Animation controllers, clip players and particle systems.
//
// There is no authored animation data: an Animator holds named parameters and
// triggers, and the scene data says what a trigger does (usually starting tweens) through
// `onTrigger`; `onUpdate` runs every frame for looping motion that reads the parameters.
#pragma once

#include "core/Behaviour.h"
#include "core/Math.h"
#include "core/Resources.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace ld {

class Animator : public Behaviour {
    LD_COMPONENT(Animator)
public:
    // Declares a parameter (parameters that are set without a declaration are added too).
    void addFloat(const std::string& name, float value = 0) { floats_[name] = value; }
    void addTrigger(const std::string& name) { triggers_[name] = 0; }
    int parameterCount() const { return static_cast<int>(floats_.size() + triggers_.size()); }

    void setTrigger(const std::string& name);
    void setFloat(const std::string& name, float value) { floats_[name] = value; }
    float getFloat(const std::string& name) const;
    // How often the trigger has been set, and the last one set ("" before any).
    int triggerCount(const std::string& name) const;
    const std::string& lastTrigger() const { return last_; }

    // What a trigger does; called when it is set.
    std::function<void(Animator&, const std::string& trigger)> onTrigger;
    // Per-frame motion (scaled delta time given), e.g. a playback rate read from "speed".
    std::function<void(Animator&, float dt)> onUpdate;

    void update() override;

private:
    std::map<std::string, float> floats_;
    std::map<std::string, int> triggers_;
    std::string last_;
};

// Plays one animation clip on request (a decoration that moves now and then).
class AnimationPlayer : public Behaviour {
    LD_COMPONENT(AnimationPlayer)
public:
    std::function<void(AnimationPlayer&)> clip;
    void play();
    int playCount() const { return plays_; }

private:
    int plays_ = 0;
};

// A simple particle system drawn as sprites: particles are emitted at the object,
// move with a random velocity within `spread`, fade out over their lifetime.
class ParticleSystem : public Behaviour {
    LD_COMPONENT(ParticleSystem)
public:
    struct Particle {
        Vec3 position;  // world
        Vec3 velocity;
        float age = 0, lifetime = 1, size = 0.2f;
    };
    std::shared_ptr<Sprite> sprite;
    Color color = Color::white();
    float emissionRate = 10;      // particles per second while playing
    int burst = 0;                // particles emitted at once on play()
    float lifetime = 1.5f;
    float startSpeed = 1.0f;
    Vec3 direction{0, 1, 0};
    float spreadDegrees = 30;
    float startSize = 0.2f;
    float gravity = 0;            // world units per second squared, downwards
    float duration = 2.0f;        // emission time after play(); looping ignores it
    bool looping = false;
    bool playOnAwake = false;
    int sortingOrder = 0; // as a sprite's (SceneDrawer.h)

    void play();
    void stop();
    bool isPlaying() const { return playing_; }
    // Advances by t seconds (from a fresh start when restart is set) without drawing.
    void simulate(float t, bool restart = true);
    const std::vector<Particle>& particles() const { return particles_; }

    void awake() override;
    void update() override;

private:
    void step(float dt);
    void emit(int n);
    std::vector<Particle> particles_;
    bool playing_ = false;
    float playedFor_ = 0;
    float emitDebt_ = 0;
};

} // namespace ld
