// Alpha blending of an ARGB8888 picture over a 32-bit frame, for the software renderer.
// SDL's own blitter for this case works a pixel at a time; most of a level's frame is
// sprites blended this way, so here it is done four or eight pixels at a time (SSE2, or
// AVX2 where the processor has it), to the very same result: each channel is
// src * a / 256 + dst * (255 - a) / 256, each product rounded down, alpha counted as a
// source channel of 255; a source alpha of 0 leaves the frame's pixel, 255 replaces it.
//
// The formula is SDL's on the machines we know; blendsLikeSdl() checks it against SDL's
// blitter on the machine it runs on, so that a renderer takes this path only where the
// picture is the same to the bit.
#pragma once

#include <cstdint>

struct SDL_Surface;

namespace ld {

// w x h pixels of `src` (rows `srcPitch` bytes apart) over `dst` (rows `dstPitch` apart).
void blendOver(const std::uint32_t* src, int srcPitch, std::uint32_t* dst, int dstPitch, int w, int h);

// Whether blendOver gives what SDL_BlitSurface gives, with blending, for a picture over a
// frame in `frameFormat` (an SDL_PixelFormatEnum). Worked out once per format.
bool blendsLikeSdl(std::uint32_t frameFormat);

} // namespace ld
