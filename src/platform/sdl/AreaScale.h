// Shrinking an image well: each pixel of the smaller image is the average of the area of
// the larger one it covers (partly covered pixels count by the share they cover), taken
// over colours weighted by their alpha, so the transparent surroundings of a drawing do
// not darken its edges. Bilinear sampling, by contrast, reads only four pixels wherever
// it lands and leaves a picture shrunk by half or more grainy.
#pragma once

#include <cstdint>
#include <functional>

struct SDL_Surface;

namespace ld {

// Fills `row` with the next row of the source (top first), as ARGB8888 pixels; false
// when it cannot.
using RowReader = std::function<bool(std::uint32_t* row)>;

// A new ARGB8888 surface of w x h pixels (each no larger than the source's) made from a
// source of srcW x srcH pixels read once, row by row: only two rows of it are held at a
// time. Null when the sizes are unusable, a row cannot be read or memory runs out.
SDL_Surface* shrinkRowsByArea(int srcW, int srcH, const RowReader& next, int w, int h);

// The same written to w x h ARGB8888 pixels at `out`, `pitch` bytes a row (a locked
// texture's, say); false where the above is null, with the pixels then undefined.
bool shrinkRowsByAreaInto(int srcW, int srcH, const RowReader& next, int w, int h, std::uint32_t* out, int pitch);

// The same a source row at a time, for a picture made over several frames: each row
// pushed adds to the destination rows it covers, and a destination row is written as
// soon as it is complete.
class AreaShrinker {
public:
    // Where each finished destination row goes (w pixels; `y` counts from the top).
    using RowSink = std::function<void(int y, const std::uint32_t* row)>;
    // False from ok() when the sizes are unusable.
    AreaShrinker(int srcW, int srcH, int w, int h, std::uint32_t* out, int pitch);
    AreaShrinker(int srcW, int srcH, int w, int h, RowSink sink);
    ~AreaShrinker();
    AreaShrinker(const AreaShrinker&) = delete;
    AreaShrinker& operator=(const AreaShrinker&) = delete;
    bool ok() const { return ok_; }
    // Takes the next source row (srcW ARGB8888 pixels, top first).
    void push(const std::uint32_t* row);
    bool done() const;

private:
    struct State;
    State* s_ = nullptr;
    bool ok_ = false;
};

// The same from an ARGB8888 surface.
SDL_Surface* shrinkByArea(SDL_Surface* src, int w, int h);

} // namespace ld
