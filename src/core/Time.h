// Time: the frame's clock. Scaled time runs at the time scale (0 while a panel pauses
// the game) and drives physics, tweens and sequence waits; unscaled time is the real
// time handed to each frame.
#pragma once

#include <cstdint>

namespace ld {

struct TimeState {
    double time = 0;         // scaled seconds since start
    double unscaledTime = 0; // real seconds since start
    float deltaTime = 0;     // scaled frame time (the physics step inside fixedUpdate)
    float unscaledDeltaTime = 0;
    float smoothDeltaTime = 0; // scaled, smoothed over recent frames
    float timeScale = 1;       // 0 freezes scaled time, physics, tweens and waits
    float fixedDeltaTime = 0.02f;
    float maximumDeltaTime = 1.0f / 3.0f;
    double fixedAccumulator = 0;
    std::uint64_t frameCount = 0; // frames completed

    // Starts a frame of unscaledDt real seconds (clamped to 0 .. maximumDeltaTime):
    // advances both clocks and the smoothed delta; returns the scaled frame time.
    float beginFrame(float unscaledDt);
    // How many fixed steps the scaled time accumulated so far owes; takes them off.
    int takeFixedSteps();
};

// Short accessors for behaviours, on the current engine's clock.
namespace Time {
float deltaTime();
float unscaledDeltaTime();
float smoothDeltaTime();
float fixedDeltaTime();
double time();
double unscaledTime();
float timeScale();
void setTimeScale(float s);
std::uint64_t frameCount();
} // namespace Time

} // namespace ld
