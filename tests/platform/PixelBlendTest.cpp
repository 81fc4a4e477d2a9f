// Blending pictures into a software frame several pixels at a time: the same bits as
// SDL's own blitter, whatever the width.
#include "platform/sdl/PixelBlend.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

using namespace ld;

TEST(PixelBlend, AgreesWithSdlOnEveryWidthAndEveryAlpha) {
    ASSERT_TRUE(blendsLikeSdl(SDL_PIXELFORMAT_ARGB8888)) << "the frame would be drawn by SDL pixel by pixel";
    // Widths around the groups of four; rows of every alpha, with fully clear and fully
    // solid runs among them.
    for (int w : {1, 2, 3, 4, 5, 7, 8, 9, 31}) {
        SCOPED_TRACE(w);
        const int h = 256;
        SDL_Surface* src = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        SDL_Surface* theirs = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        ASSERT_TRUE(src && theirs);
        std::vector<std::uint32_t> ours(static_cast<size_t>(w) * h);
        std::uint32_t seed = 7;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                seed = seed * 1103515245u + 12345u;
                const std::uint32_t alpha = x % 5 == 4 ? 0 : x % 5 == 3 ? 255 : static_cast<std::uint32_t>(y);
                static_cast<std::uint32_t*>(src->pixels)[y * src->pitch / 4 + x] = alpha << 24 | (seed & 0xFFFFFF);
                ours[static_cast<size_t>(y) * w + x] = seed * 2654435761u;
                static_cast<std::uint32_t*>(theirs->pixels)[y * theirs->pitch / 4 + x] =
                    ours[static_cast<size_t>(y) * w + x];
            }
        SDL_SetSurfaceBlendMode(src, SDL_BLENDMODE_BLEND);
        ASSERT_EQ(SDL_BlitSurface(src, nullptr, theirs, nullptr), 0);
        blendOver(static_cast<const std::uint32_t*>(src->pixels), src->pitch, ours.data(), w * 4, w, h);
        int differ = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                differ += ours[static_cast<size_t>(y) * w + x] !=
                          static_cast<std::uint32_t*>(theirs->pixels)[y * theirs->pitch / 4 + x];
        EXPECT_EQ(differ, 0);
        SDL_FreeSurface(src);
        SDL_FreeSurface(theirs);
    }
}
