// Shrinking an image well: each pixel of the smaller image is the average of the area of
// the larger one it covers (partly covered pixels count by the share they cover), taken
// over colours weighted by their alpha, so the transparent surroundings of a drawing do
// not darken its edges. Bilinear sampling, by contrast, reads only four pixels wherever
// it lands and leaves a picture shrunk by half or more grainy.
#pragma once

struct SDL_Surface;

namespace ld {

// A new ARGB8888 surface of w x h pixels (each no larger than the source's) made from
// the ARGB8888 surface `src`; null when the sizes are unusable or memory runs out.
SDL_Surface* shrinkByArea(SDL_Surface* src, int w, int h);

} // namespace ld
