// The engine's one random generator: every random choice of the game comes from it, so a
// seeded run repeats exactly. Whole numbers in [m, n), reals in [a, b].
#pragma once

#include <cstdint>
#include <random>

namespace ld {

class Random {
public:
    explicit Random(std::uint32_t seed = 0) : gen_(seed) {}
    void seed(std::uint32_t s) { gen_.seed(s); }
    // Uniform over m .. n - 1; m when n <= m.
    int range(int m, int n);
    // Uniform over [a, b], both ends included.
    float range(float a, float b);
    float value() { return range(0.0f, 1.0f); }

private:
    std::mt19937 gen_;
};

// The current engine's generator.
Random& random();

} // namespace ld
