/*
 * Blends rows of ARGB pixels over a frame, in groups of eight, then four, then singly, each loop
 * going on from the x where the one before stopped. All of them do the same integer arithmetic, so
 * a pixel comes out the same whichever loop reaches it, and a change to one has to be made in the
 * others. The check against SDL runs the same blendOver on generated pixels and remembers its
 * answer for each frame format.
 */
#include "platform/sdl/PixelBlend.h"

#include <SDL.h>

#include <map>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#endif

namespace ld {

namespace {

inline std::uint32_t blendPixel(std::uint32_t s, std::uint32_t d) {
    const std::uint32_t a = s >> 24;
    if (a == 0) return d;
    // The formula cannot give this result: 255 * 255 >> 8 is 254, so a solid pixel would come out
    // slightly dark. The test for 0 above spares the frame the same loss.
    if (a == 255) return s;
    const std::uint32_t na = 255 - a;
    // With alpha 128 over an opaque frame pixel this is 127 + 126 = 253, while a channel of 200
    // over 100 gives 100 + 49 = 149.
    std::uint32_t out = (255 * a >> 8) + ((d >> 24) * na >> 8);
    // Red, green and blue are shifted in below the alpha. The two rounded products add up to at
    // most 254, so no channel carries into its neighbour.
    for (int shift = 16; shift >= 0; shift -= 8)
        out = out << 8 | ((((s >> shift) & 0xFF) * a >> 8) + (((d >> shift) & 0xFF) * na >> 8));
    return out;
}

#if defined(__x86_64__) && defined(__GNUC__)
// Eight pixels at a time where the processor can: the same steps as below, each half of
// the register on its own four pixels.
__attribute__((target("avx2"))) int blendRowWide(const std::uint32_t* src, std::uint32_t* dst, int w) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i full = _mm256_set1_epi32(255);
    const __m256i alphaByte = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
    const __m256i max16 = _mm256_set1_epi16(255);
    int x = 0;
    for (; x + 8 <= w; x += 8) {
        const __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + x));
        const __m256i a = _mm256_srli_epi32(s, 24);
        const __m256i clear = _mm256_cmpeq_epi32(a, zero);
        const __m256i solid = _mm256_cmpeq_epi32(a, full);
        // Each comparison fills a pixel's four bytes with ones, so a mask of all ones means that
        // all eight pixels agree. Here the frame is left unread and unwritten.
        if (_mm256_movemask_epi8(clear) == -1) continue;
        if (_mm256_movemask_epi8(solid) == -1) {
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + x), s);
            continue;
        }
        const __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(dst + x));
        const __m256i s1 = _mm256_or_si256(s, alphaByte);
        // The alpha goes into both 16-bit halves of its pixel, and unpacking the result with
        // itself makes four copies, one for each channel of the pixel.
        const __m256i a2 = _mm256_or_si256(a, _mm256_slli_epi32(a, 16));
        const __m256i aLo = _mm256_unpacklo_epi32(a2, a2), aHi = _mm256_unpackhi_epi32(a2, a2);
        const __m256i naLo = _mm256_sub_epi16(max16, aLo), naHi = _mm256_sub_epi16(max16, aHi);
        // The largest product, 255 * 255 = 65025, fits in 16 unsigned bits, so the low half that
        // mullo keeps is the whole of it, and the logical shift divides it by 256 rounding down.
        const __m256i lo =
            _mm256_add_epi16(_mm256_srli_epi16(_mm256_mullo_epi16(_mm256_unpacklo_epi8(s1, zero), aLo), 8),
                             _mm256_srli_epi16(_mm256_mullo_epi16(_mm256_unpacklo_epi8(d, zero), naLo), 8));
        const __m256i hi =
            _mm256_add_epi16(_mm256_srli_epi16(_mm256_mullo_epi16(_mm256_unpackhi_epi8(s1, zero), aHi), 8),
                             _mm256_srli_epi16(_mm256_mullo_epi16(_mm256_unpackhi_epi8(d, zero), naHi), 8));
        // Packing works within each 128-bit half, just as the unpacking did, so the pixels return
        // to their original order.
        __m256i out = _mm256_packus_epi16(lo, hi);
        // In a mixed group the pixels of alpha 0 take the frame's value and those of 255 the
        // source's; only the others take the blended one.
        out = _mm256_or_si256(_mm256_andnot_si256(_mm256_or_si256(clear, solid), out),
                              _mm256_or_si256(_mm256_and_si256(clear, d), _mm256_and_si256(solid, s)));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + x), out);
    }
    // The number of pixels done, a multiple of eight; the caller finishes the rest.
    return x;
}

// Asked before other constructors may have asked: the processor's features are read first.
const bool kWide = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") != 0;
}();
#endif

void blendRow(const std::uint32_t* src, std::uint32_t* dst, int w) {
    int x = 0;
#if defined(__x86_64__) && defined(__GNUC__)
    if (kWide) x = blendRowWide(src, dst, w);
#endif
#if defined(__SSE2__)
    // After the wide loop at most seven pixels are left: one group of four and up to three
    // singles. A row of 257 leaves just one single.
    const __m128i zero = _mm_setzero_si128();
    const __m128i full = _mm_set1_epi32(255);
    const __m128i alphaByte = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    const __m128i max16 = _mm_set1_epi16(255);
    for (; x + 4 <= w; x += 4) {
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + x));
        const __m128i a = _mm_srli_epi32(s, 24);
        const __m128i clear = _mm_cmpeq_epi32(a, zero);
        const __m128i solid = _mm_cmpeq_epi32(a, full);
        const int clearMask = _mm_movemask_epi8(clear), solidMask = _mm_movemask_epi8(solid);
        if (clearMask == 0xFFFF) continue; // nothing of these four shows
        if (solidMask == 0xFFFF) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + x), s);
            continue;
        }
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + x));
        const __m128i s1 = _mm_or_si128(s, alphaByte); // alpha blends as a source of 255
        const __m128i a2 = _mm_or_si128(a, _mm_slli_epi32(a, 16));
        const __m128i aLo = _mm_unpacklo_epi32(a2, a2), aHi = _mm_unpackhi_epi32(a2, a2);
        const __m128i naLo = _mm_sub_epi16(max16, aLo), naHi = _mm_sub_epi16(max16, aHi);
        const __m128i lo = _mm_add_epi16(_mm_srli_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(s1, zero), aLo), 8),
                                         _mm_srli_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(d, zero), naLo), 8));
        const __m128i hi = _mm_add_epi16(_mm_srli_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(s1, zero), aHi), 8),
                                         _mm_srli_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(d, zero), naHi), 8));
        __m128i out = _mm_packus_epi16(lo, hi);
        out = _mm_or_si128(_mm_andnot_si128(_mm_or_si128(clear, solid), out),
                           _mm_or_si128(_mm_and_si128(clear, d), _mm_and_si128(solid, s)));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + x), out);
    }
#endif
    for (; x < w; ++x) dst[x] = blendPixel(src[x], dst[x]);
}

} // namespace

// Pitches count bytes, not pixels, so the rows are stepped through byte pointers; widening y first
// keeps the product from overflowing an int in a large picture.
void blendOver(const std::uint32_t* src, int srcPitch, std::uint32_t* dst, int dstPitch, int w, int h) {
    for (int y = 0; y < h; ++y)
        blendRow(reinterpret_cast<const std::uint32_t*>(reinterpret_cast<const std::uint8_t*>(src) +
                                                        static_cast<std::ptrdiff_t>(y) * srcPitch),
                 reinterpret_cast<std::uint32_t*>(reinterpret_cast<std::uint8_t*>(dst) +
                                                  static_cast<std::ptrdiff_t>(y) * dstPitch),
                 w);
}

bool blendsLikeSdl(std::uint32_t frameFormat) {
    static std::map<std::uint32_t, bool> known;
    if (auto it = known.find(frameFormat); it != known.end()) return it->second;
    // Every alpha over every channel value, over frames of assorted colours and alphas;
    // odd widths, so that the pixels left after the groups of four are checked too.
    constexpr int kW = 257, kH = 256;
    // Stays false when a surface cannot be made, a pixel is not four bytes or SDL's blit fails, so
    // any doubt is answered with no.
    bool same = false;
    SDL_Surface* src = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Surface* ours = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, frameFormat);
    SDL_Surface* theirs = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, frameFormat);
    if (src && ours && theirs && ours->format->BytesPerPixel == 4) {
        // A fixed seed gives the same test pixels on every run.
        std::uint32_t seed = 12345;
        auto next = [&seed] { return seed = seed * 1664525u + 1013904223u; };
        for (int y = 0; y < kH; ++y) {
            auto* s = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(src->pixels) + y * src->pitch);
            auto* d = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(ours->pixels) + y * ours->pitch);
            auto* t = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(theirs->pixels) + y * theirs->pitch);
            for (int x = 0; x < kW; ++x) {
                const std::uint32_t value = static_cast<std::uint32_t>(x & 0xFF) * 0x010101u;
                // The row number is the alpha, so the 256 rows go through 0 to 255. The column
                // sets the channels and the noise changes only their low four bits: column 0x40
                // gives values from 0x40 to 0x4F.
                s[x] = static_cast<std::uint32_t>(y) << 24 | (value ^ (next() >> 8 & 0x0F0F0F));
                // Both frames start out identical, alpha included, so a later difference can come
                // only from the blending.
                d[x] = t[x] = next();
            }
        }
        SDL_SetSurfaceBlendMode(src, SDL_BLENDMODE_BLEND);
        if (SDL_BlitSurface(src, nullptr, theirs, nullptr) == 0) {
            blendOver(static_cast<const std::uint32_t*>(src->pixels), src->pitch,
                      static_cast<std::uint32_t*>(ours->pixels), ours->pitch, kW, kH);
            same = true;
            for (int y = 0; y < kH && same; ++y)
                for (int x = 0; x < kW && same; ++x)
                    same = static_cast<std::uint32_t*>(ours->pixels)[y * ours->pitch / 4 + x] ==
                           static_cast<std::uint32_t*>(theirs->pixels)[y * theirs->pitch / 4 + x];
        }
    }
    if (src) SDL_FreeSurface(src);
    if (ours) SDL_FreeSurface(ours);
    if (theirs) SDL_FreeSurface(theirs);
    // A no is remembered too, even one caused by a failed allocation, so the test is not run again
    // for this format.
    known[frameFormat] = same;
    return same;
}

} // namespace ld
