// Writing a drawn frame as a PNG.
#pragma once

#include <string>

struct SDL_Renderer;
struct SDL_Surface;

namespace ld {

// Writes the surface as an opaque PNG (frames are opaque; a read-back alpha channel is
// meaningless). The surface is not changed. False on failure.
bool saveFramePng(const SDL_Surface& frame, const std::string& path);
// Reads back what the renderer has drawn since its last present and writes it.
bool saveRendererPng(SDL_Renderer* renderer, const std::string& path);

} // namespace ld
