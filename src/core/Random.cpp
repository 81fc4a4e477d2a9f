#include "core/Random.h"

#include "core/Engine.h"

namespace ld {

int Random::range(int m, int n) {
    if (n <= m) return m;
    const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(n) - m);
    // Rejection keeps the draw uniform; the generator's own output is the same everywhere.
    const std::uint64_t limit = (std::uint64_t{1} << 32) - ((std::uint64_t{1} << 32) % span);
    std::uint64_t r;
    do {
        r = gen_();
    } while (r >= limit);
    return static_cast<int>(m + static_cast<std::int64_t>(r % span));
}

float Random::range(float a, float b) {
    double u = static_cast<double>(gen_()) / 4294967295.0; // both ends included
    return static_cast<float>(a + (static_cast<double>(b) - a) * u);
}

Random& random() { return Engine::current().random(); }

} // namespace ld
