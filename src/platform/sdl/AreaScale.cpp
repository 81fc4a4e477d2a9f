#include "platform/sdl/AreaScale.h"

#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace ld {

namespace {

// The source pixels that one destination pixel covers along an axis, with their shares.
struct Span {
    int first = 0;
    std::vector<float> weights; // sum to 1
};

std::vector<Span> spans(int srcLen, int dstLen) {
    std::vector<Span> out(static_cast<size_t>(dstLen));
    const double step = static_cast<double>(srcLen) / dstLen;
    for (int d = 0; d < dstLen; ++d) {
        const double a = d * step, b = (d + 1) * step;
        Span& s = out[static_cast<size_t>(d)];
        s.first = static_cast<int>(a);
        const int last = std::min(srcLen - 1, static_cast<int>(b - 1e-9));
        for (int i = s.first; i <= last; ++i) {
            const double lo = std::max(a, static_cast<double>(i)), hi = std::min(b, static_cast<double>(i + 1));
            s.weights.push_back(static_cast<float>((hi - lo) / step));
        }
    }
    return out;
}

} // namespace

SDL_Surface* shrinkByArea(SDL_Surface* src, int w, int h) {
    if (!src || src->format->format != SDL_PIXELFORMAT_ARGB8888 || w <= 0 || h <= 0 || w > src->w || h > src->h)
        return nullptr;
    SDL_Surface* dst = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!dst) return nullptr;
    const std::vector<Span> xs = spans(src->w, w), ys = spans(src->h, h);
    if (SDL_MUSTLOCK(src)) SDL_LockSurface(src);
    // One source row shrunk across at a time, its premultiplied channels added into the
    // destination row it belongs to: memory for two rows, whatever the image's size.
    std::vector<float> across(static_cast<size_t>(w) * 4), sum(static_cast<size_t>(w) * 4);
    for (int dy = 0; dy < h; ++dy) {
        std::fill(sum.begin(), sum.end(), 0.0f);
        const Span& sy = ys[static_cast<size_t>(dy)];
        for (size_t k = 0; k < sy.weights.size(); ++k) {
            const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(src->pixels) +
                                                              static_cast<ptrdiff_t>(sy.first + k) * src->pitch);
            for (int dx = 0; dx < w; ++dx) {
                const Span& sx = xs[static_cast<size_t>(dx)];
                float a = 0, r = 0, g = 0, b = 0;
                for (size_t j = 0; j < sx.weights.size(); ++j) {
                    const Uint32 p = row[static_cast<size_t>(sx.first) + j];
                    const float wa = sx.weights[j] * static_cast<float>(p >> 24);
                    a += wa;
                    r += wa * static_cast<float>((p >> 16) & 0xFF);
                    g += wa * static_cast<float>((p >> 8) & 0xFF);
                    b += wa * static_cast<float>(p & 0xFF);
                }
                float* acc = &across[static_cast<size_t>(dx) * 4];
                acc[0] = a, acc[1] = r, acc[2] = g, acc[3] = b;
            }
            const float wy = sy.weights[k];
            for (size_t i = 0; i < sum.size(); ++i) sum[i] += wy * across[i];
        }
        auto* out = reinterpret_cast<Uint32*>(static_cast<Uint8*>(dst->pixels) +
                                              static_cast<ptrdiff_t>(dy) * dst->pitch);
        for (int dx = 0; dx < w; ++dx) {
            const float* acc = &sum[static_cast<size_t>(dx) * 4];
            const float a = acc[0];
            auto channel = [a](float premultiplied) {
                return a > 0 ? static_cast<Uint32>(std::clamp(premultiplied / a + 0.5f, 0.0f, 255.0f)) : 0u;
            };
            const Uint32 alpha = static_cast<Uint32>(std::clamp(a + 0.5f, 0.0f, 255.0f));
            out[dx] = alpha << 24 | channel(acc[1]) << 16 | channel(acc[2]) << 8 | channel(acc[3]);
        }
    }
    if (SDL_MUSTLOCK(src)) SDL_UnlockSurface(src);
    return dst;
}

} // namespace ld
