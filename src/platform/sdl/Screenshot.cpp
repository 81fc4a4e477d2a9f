#include "platform/sdl/Screenshot.h"

#include "core/Log.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdint>
#include <memory>

namespace ld {

namespace {
struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

bool writeOpaque(SDL_Surface& argb, const std::string& path) {
    for (int y = 0; y < argb.h; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(argb.pixels) + y * argb.pitch);
        for (int x = 0; x < argb.w; ++x) row[x] |= 0xFF000000u;
    }
    if (IMG_SavePNG(&argb, path.c_str()) != 0) {
        debugLog("screenshot: cannot write " + path + ": " + IMG_GetError());
        return false;
    }
    return true;
}
} // namespace

bool saveFramePng(const SDL_Surface& frame, const std::string& path) {
    SurfacePtr copy(SDL_ConvertSurfaceFormat(const_cast<SDL_Surface*>(&frame), SDL_PIXELFORMAT_ARGB8888, 0));
    return copy && writeOpaque(*copy, path);
}

bool saveRendererPng(SDL_Renderer* renderer, const std::string& path) {
    int w = 0, h = 0;
    if (!renderer || SDL_GetRendererOutputSize(renderer, &w, &h) != 0 || w <= 0 || h <= 0) return false;
    SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888));
    if (!s) return false;
    if (SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, s->pixels, s->pitch) != 0) {
        debugLog(std::string("screenshot: cannot read the frame back: ") + SDL_GetError());
        return false;
    }
    return writeOpaque(*s, path);
}

} // namespace ld
