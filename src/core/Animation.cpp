/*
 * Keeps named parameters and trigger counts whose effects are supplied as callbacks, and runs
 * particles on the CPU. For particles, update and simulate both go through step, which ages and
 * moves what exists, drops what has expired and then, while playing, emits more.
 */
#include "core/Animation.h"

#include "core/Engine.h"
#include "core/GameObject.h"

#include <cmath>

namespace ld {

void Animator::setTrigger(const std::string& name) {
    // Counted before the callback runs, so onTrigger already sees the new count; an undeclared
    // trigger starts from 0 here.
    ++triggers_[name];
    last_ = name;
    if (onTrigger) onTrigger(*this, name);
}

float Animator::getFloat(const std::string& name) const {
    auto it = floats_.find(name);
    return it == floats_.end() ? 0.0f : it->second;
}

int Animator::triggerCount(const std::string& name) const {
    auto it = triggers_.find(name);
    return it == triggers_.end() ? 0 : it->second;
}

void Animator::update() {
    if (onUpdate) onUpdate(*this, Time::deltaTime());
}

void AnimationPlayer::play() {
    ++plays_;
    if (clip) clip(*this);
}

void ParticleSystem::awake() {
    if (playOnAwake) play();
}

void ParticleSystem::play() {
    playing_ = true;
    playedFor_ = 0;
    emitDebt_ = 0;
    emit(burst);
}

void ParticleSystem::stop() { playing_ = false; }

void ParticleSystem::simulate(float t, bool restart) {
    if (restart) {
        particles_.clear();
        play();
    }
    const float dt = 1.0f / 60.0f;
    // Steps of 1/60 s with a shorter last one: 0.04 s gives two full steps and one of about 0.007
    // s.
    for (float done = 0; done < t; done += dt) step(std::min(dt, t - done));
}

void ParticleSystem::update() { step(Time::deltaTime()); }

void ParticleSystem::emit(int n) {
    Vec3 origin = gameObject().position();
    for (int i = 0; i < n; ++i) {
        float a = std::atan2(direction.y, direction.x) +
                  random().range(-spreadDegrees, spreadDegrees) * kDegToRad;
        float sp = startSpeed * random().range(0.6f, 1.0f);
        Particle p;
        p.position = origin;
        p.velocity = {std::cos(a) * sp, std::sin(a) * sp, 0};
        p.lifetime = lifetime * random().range(0.7f, 1.0f);
        p.size = startSize * random().range(0.6f, 1.0f);
        particles_.push_back(p);
    }
}

void ParticleSystem::step(float dt) {
    if (dt <= 0) return;
    for (auto& p : particles_) {
        p.age += dt;
        p.velocity.y -= gravity * dt;
        p.position += p.velocity * dt;
    }
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
    // Tested after the ageing above, so particles already in the air live out their time when
    // emission has stopped.
    if (!playing_) return;
    playedFor_ += dt;
    if (!looping && playedFor_ > duration) {
        playing_ = false;
        return;
    }
    // The fraction is carried over: at 10 a second and 60 frames a second each frame adds about
    // 0.17, so a particle comes roughly every sixth frame. Truncating without the carry would emit
    // none.
    emitDebt_ += emissionRate * dt;
    int n = static_cast<int>(emitDebt_);
    emitDebt_ -= static_cast<float>(n);
    emit(n);
}

} // namespace ld
