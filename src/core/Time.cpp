/*
 * Splits each frame's real time into scaled time and whole fixed steps, and gives short access to
 * the current engine's clock. beginFrame fills the accumulator that takeFixedSteps empties, so it
 * has to run first for a frame's time to count in that frame.
 */
#include "core/Time.h"

#include "core/Engine.h"

#include <algorithm>

namespace ld {

float TimeState::beginFrame(float unscaledDt) {
    unscaledDt = std::clamp(unscaledDt, 0.0f, maximumDeltaTime);
    unscaledDeltaTime = unscaledDt;
    unscaledTime += unscaledDt;
    const float dt = unscaledDt * timeScale;
    deltaTime = dt;
    time += dt;
    smoothDeltaTime = frameCount == 0 ? dt : smoothDeltaTime + (dt - smoothDeltaTime) * 0.2f;
    fixedAccumulator += dt;
    return dt;
}

int TimeState::takeFixedSteps() {
    int steps = 0;
    const double step = fixedDeltaTime;
    // The tolerance grants a step that rounding left a hair short. With a step of 0.02, 0.05
    // accumulated seconds give 2 steps and leave 0.01.
    while (fixedAccumulator + 1e-7 >= step) {
        fixedAccumulator -= step;
        ++steps;
    }
    if (fixedAccumulator < 0) fixedAccumulator = 0;
    return steps;
}

namespace Time {
float deltaTime() { return Engine::current().time().deltaTime; }
float unscaledDeltaTime() { return Engine::current().time().unscaledDeltaTime; }
float smoothDeltaTime() { return Engine::current().time().smoothDeltaTime; }
float fixedDeltaTime() { return Engine::current().time().fixedDeltaTime; }
double time() { return Engine::current().time().time; }
double unscaledTime() { return Engine::current().time().unscaledTime; }
float timeScale() { return Engine::current().time().timeScale; }
void setTimeScale(float s) { Engine::current().time().timeScale = s; }
std::uint64_t frameCount() { return Engine::current().time().frameCount; }
} // namespace Time

} // namespace ld
