/*
 * Shrinks ARGB8888 images by averaging the source area under each destination pixel, weighted by
 * alpha. Rows go through AreaShrinker one at a time, so the source need not be in memory as a
 * whole: push() shrinks a row across, adds it to the destination rows it overlaps and hands each
 * finished row to the sink. The functions around it feed rows from a reader or a surface. Rows
 * must come from top to bottom, since position is kept by counting them.
 */
#include "platform/sdl/AreaScale.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace ld {

namespace {

// The source pixels that one destination pixel covers across, with their shares.
struct Span {
    int first = 0;
    std::vector<float> weights; // sum to 1
};

// Splits srcLen pixels into dstLen equal stretches. For 5 to 2 the step is 2.5: the first span
// starts at 0 with weights 0.4, 0.4, 0.2, and the second at 2 with 0.2, 0.4, 0.4, so pixel 2 is
// shared between them.
std::vector<Span> spans(int srcLen, int dstLen) {
    std::vector<Span> out(static_cast<size_t>(dstLen));
    const double step = static_cast<double>(srcLen) / dstLen;
    for (int d = 0; d < dstLen; ++d) {
        const double a = d * step, b = (d + 1) * step;
        Span& s = out[static_cast<size_t>(d)];
        s.first = static_cast<int>(a);
        // The end is exclusive, hence the minus 1; the min keeps rounding in b from reaching past
        // the last source pixel.
        const int last = std::min(srcLen - 1, static_cast<int>(std::ceil(b)) - 1);
        for (int i = s.first; i <= last; ++i) {
            const double lo = std::max(a, static_cast<double>(i)), hi = std::min(b, static_cast<double>(i + 1));
            if (hi > lo) s.weights.push_back(static_cast<float>((hi - lo) / step));
        }
    }
    return out;
}

// Each pixel has four sums: alpha, then red, green and blue multiplied by alpha. Dividing by alpha
// restores the colour, so transparent pixels lend none of theirs. Opaque red averaged equally with
// a fully transparent pixel gives alpha 127.5, stored as 128, and red still 255.
void writeRow(const std::vector<float>& sum, Uint32* out, int w) {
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

} // namespace

SDL_Surface* shrinkRowsByArea(int srcW, int srcH, const RowReader& next, int w, int h) {
    // Equal sizes are accepted, but enlarging in either direction is not.
    if (srcW <= 0 || srcH <= 0 || w <= 0 || h <= 0 || w > srcW || h > srcH) return nullptr;
    SDL_Surface* dst = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!dst) return nullptr;
    // On success the caller owns the surface; if the reader stops early, the partly filled one is
    // freed.
    if (shrinkRowsByAreaInto(srcW, srcH, next, w, h, static_cast<std::uint32_t*>(dst->pixels), dst->pitch)) return dst;
    SDL_FreeSurface(dst);
    return nullptr;
}

struct AreaShrinker::State {
    int srcW = 0, srcH = 0, w = 0, h = 0;
    AreaShrinker::RowSink sink;
    std::vector<std::uint32_t> done; // the row just finished
    std::vector<Span> xs;
    double step = 1;
    // The current source row already shrunk to the destination width, four floats per pixel.
    std::vector<float> across;
    // A source row adds to at most two destination rows: the one being filled and the
    // one after it.
    std::vector<float> sum, after;
    int sy = 0, dy = 0;
};

// The pitch is in bytes and must hold w pixels of 4 bytes. A null buffer or a shorter pitch
// becomes an empty sink, which the other constructor rejects.
AreaShrinker::AreaShrinker(int srcW, int srcH, int w, int h, std::uint32_t* out, int pitch)
    : AreaShrinker(srcW, srcH, w, h,
                   out && pitch >= w * 4 ? RowSink([out, pitch, w](int y, const std::uint32_t* row) {
                       std::copy_n(row, w,
                                   reinterpret_cast<std::uint32_t*>(reinterpret_cast<Uint8*>(out) +
                                                                    static_cast<ptrdiff_t>(y) * pitch));
                   })
                                         : RowSink()) {}

AreaShrinker::AreaShrinker(int srcW, int srcH, int w, int h, RowSink sink) {
    // A rejected shrinker has no state, so the methods test ok_ before they touch s_.
    if (srcW <= 0 || srcH <= 0 || w <= 0 || h <= 0 || w > srcW || h > srcH || !sink) return;
    s_ = new State;
    s_->srcW = srcW, s_->srcH = srcH, s_->w = w, s_->h = h, s_->sink = std::move(sink);
    s_->done.resize(static_cast<size_t>(w));
    s_->xs = spans(srcW, w);
    s_->step = static_cast<double>(srcH) / h;
    s_->across.assign(static_cast<size_t>(w) * 4, 0.0f);
    s_->sum.assign(s_->across.size(), 0.0f);
    s_->after.assign(s_->across.size(), 0.0f);
    ok_ = true;
}

AreaShrinker::~AreaShrinker() { delete s_; }

bool AreaShrinker::done() const { return ok_ && s_->dy == s_->h; }

void AreaShrinker::push(const std::uint32_t* row) {
    // Rows beyond the source height, or after the last destination row, are ignored.
    if (!ok_ || s_->sy >= s_->srcH || s_->dy >= s_->h) return;
    State& st = *s_;
    const int w = st.w, sy = st.sy;
    for (int dx = 0; dx < w; ++dx) {
        const Span& sx = st.xs[static_cast<size_t>(dx)];
        float a = 0, r = 0, g = 0, b = 0;
        for (size_t j = 0; j < sx.weights.size(); ++j) {
            const std::uint32_t p = row[static_cast<size_t>(sx.first) + j];
            const float wa = sx.weights[j] * static_cast<float>(p >> 24);
            a += wa;
            r += wa * static_cast<float>((p >> 16) & 0xFF);
            g += wa * static_cast<float>((p >> 8) & 0xFF);
            b += wa * static_cast<float>(p & 0xFF);
        }
        float* acc = &st.across[static_cast<size_t>(dx) * 4];
        acc[0] = a, acc[1] = r, acc[2] = g, acc[3] = b;
    }
    // This row's share of the destination row dy, and what is left of it for dy + 1.
    const double rowEnd = std::min(static_cast<double>(sy + 1), (st.dy + 1) * st.step);
    const float share = static_cast<float>((rowEnd - sy) / st.step);
    const float rest = static_cast<float>((sy + 1 - rowEnd) / st.step);
    for (size_t i = 0; i < st.sum.size(); ++i) st.sum[i] += share * st.across[i];
    if (rest > 0 && st.dy + 1 < st.h)
        for (size_t i = 0; i < st.after.size(); ++i) st.after[i] += rest * st.across[i];
    // The small tolerance closes a row whose computed end lands a hair above a whole number. The
    // last source row closes its destination row in any case, so rounding cannot leave it open.
    if ((st.dy + 1) * st.step <= sy + 1 + 1e-9 || sy == st.srcH - 1) {
        writeRow(st.sum, st.done.data(), w);
        // The sink gets a pointer to a buffer that the next row overwrites, so it must copy what
        // it wants to keep.
        st.sink(st.dy, st.done.data());
        // What this source row already gave to the next destination row becomes the running sum,
        // and the other buffer is emptied for the row after that.
        std::swap(st.sum, st.after);
        std::fill(st.after.begin(), st.after.end(), 0.0f);
        ++st.dy;
    }
    ++st.sy;
}

bool shrinkRowsByAreaInto(int srcW, int srcH, const RowReader& next, int w, int h, std::uint32_t* out, int pitch) {
    AreaShrinker shrink(srcW, srcH, w, h, out, pitch);
    if (!shrink.ok()) return false;
    std::vector<std::uint32_t> row(static_cast<size_t>(srcW));
    for (int sy = 0; sy < srcH && !shrink.done(); ++sy) {
        // When the reader fails, the rows finished so far remain in out and the result is false.
        if (!next(row.data())) return false;
        shrink.push(row.data());
    }
    return shrink.done();
}

SDL_Surface* shrinkByArea(SDL_Surface* src, int w, int h) {
    if (!src || src->format->format != SDL_PIXELFORMAT_ARGB8888) return nullptr;
    if (SDL_MUSTLOCK(src)) SDL_LockSurface(src);
    int y = 0;
    SDL_Surface* out = shrinkRowsByArea(
        src->w, src->h,
        [&](std::uint32_t* row) {
            // Steps by pitch, not width, because surface rows may be padded. The reader is called
            // once per row in order, so y++ walks down the image.
            const auto* from = static_cast<const Uint8*>(src->pixels) + static_cast<ptrdiff_t>(y++) * src->pitch;
            std::copy_n(reinterpret_cast<const std::uint32_t*>(from), src->w, row);
            return true;
        },
        w, h);
    // Reached whether or not the shrink succeeded, so the lock does not outlast the call.
    if (SDL_MUSTLOCK(src)) SDL_UnlockSurface(src);
    return out;
}

} // namespace ld
