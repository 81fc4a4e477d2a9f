#include "platform/sdl/ScaledTextureCache.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <vector>

namespace ld {

ScaledTextureCache::~ScaledTextureCache() {
    for (auto& [key, e] : entries_) SDL_DestroyTexture(e.texture);
    for (auto& [file, s] : sources_) SDL_FreeSurface(s.surface);
}

namespace {
bool allOpaque(SDL_Surface* s) {
    if (SDL_MUSTLOCK(s)) SDL_LockSurface(s);
    bool opaque = true;
    for (int y = 0; y < s->h && opaque; ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < s->w; ++x)
            if ((row[x] >> 24) != 0xFF) {
                opaque = false;
                break;
            }
    }
    if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
    return opaque;
}
} // namespace

const ScaledTextureCache::Source* ScaledTextureCache::source(const std::string& file) {
    if (auto it = sources_.find(file); it != sources_.end()) {
        it->second.lastUse = frame_;
        return &it->second;
    }
    SDL_Surface* loaded = IMG_Load(file.c_str());
    if (!loaded) return nullptr;
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    if (!argb) return nullptr;
    Source s{argb, allOpaque(argb), frame_};
    bytes_ += static_cast<size_t>(argb->pitch) * static_cast<size_t>(argb->h);
    return &(sources_[file] = s);
}

void ScaledTextureCache::adopt(const std::string& file, SDL_Surface* argb) {
    if (!argb) return;
    if (auto it = sources_.find(file); it != sources_.end()) {
        bytes_ -= static_cast<size_t>(it->second.surface->pitch) * static_cast<size_t>(it->second.surface->h);
        SDL_FreeSurface(it->second.surface);
        sources_.erase(it);
    }
    bytes_ += static_cast<size_t>(argb->pitch) * static_cast<size_t>(argb->h);
    sources_[file] = Source{argb, allOpaque(argb), frame_};
}

SDL_Texture* ScaledTextureCache::get(const std::string& file, int w, int h, bool& opaque) {
    const auto key = std::make_tuple(file, w, h);
    if (auto it = entries_.find(key); it != entries_.end()) {
        it->second.lastUse = frame_;
        opaque = it->second.opaque;
        return it->second.texture;
    }
    const Source* src = source(file);
    if (!src) return nullptr;
    SDL_Surface* scaled = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!scaled) return nullptr;
    SDL_SetSurfaceBlendMode(src->surface, SDL_BLENDMODE_NONE);
    const bool ok = SDL_SoftStretchLinear(src->surface, nullptr, scaled, nullptr) == 0;
    SDL_Texture* tex = ok ? SDL_CreateTextureFromSurface(renderer_, scaled) : nullptr;
    SDL_FreeSurface(scaled);
    if (!tex) return nullptr;
    Entry e{tex, src->opaque, frame_, static_cast<size_t>(w) * static_cast<size_t>(h) * 4};
    bytes_ += e.bytes;
    entries_[key] = e;
    opaque = e.opaque;
    return tex;
}

void ScaledTextureCache::endFrame() {
    ++frame_;
    if (bytes_ <= kMaxBytes) return;
    // Oldest first, until three quarters of the budget are left.
    std::vector<std::pair<std::uint64_t, std::tuple<std::string, int, int>>> order;
    for (auto& [key, e] : entries_) order.push_back({e.lastUse, key});
    std::sort(order.begin(), order.end());
    for (auto& [use, key] : order) {
        if (bytes_ <= kMaxBytes * 3 / 4 || use + 2 > frame_) break;
        auto it = entries_.find(key);
        SDL_DestroyTexture(it->second.texture);
        bytes_ -= it->second.bytes;
        entries_.erase(it);
    }
    for (auto it = sources_.begin(); it != sources_.end() && bytes_ > kMaxBytes * 3 / 4;) {
        if (it->second.lastUse + 2 > frame_) {
            ++it;
            continue;
        }
        bytes_ -= static_cast<size_t>(it->second.surface->pitch) * static_cast<size_t>(it->second.surface->h);
        SDL_FreeSurface(it->second.surface);
        it = sources_.erase(it);
    }
}

} // namespace ld
