// Pre-scaled copies of images for the software renderer. Scaling an image while blitting
// is the slowest thing a software renderer does; most sprites are drawn at the same size
// frame after frame (backgrounds above all), so each image is scaled once per size and
// then copied unscaled. Opaque images are copied without blending.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <tuple>
#include <unordered_map>

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace ld {

class ScaledTextureCache {
public:
    explicit ScaledTextureCache(SDL_Renderer* renderer) : renderer_(renderer) {}
    ~ScaledTextureCache();
    ScaledTextureCache(const ScaledTextureCache&) = delete;
    ScaledTextureCache& operator=(const ScaledTextureCache&) = delete;

    // The image in `file` scaled to w x h pixels, or null when it cannot be made.
    // `opaque` tells whether every pixel of it is fully opaque.
    SDL_Texture* get(const std::string& file, int w, int h, bool& opaque);
    // Takes the image of `file` already decoded (ARGB8888) as the source of its copies,
    // so that the file is not decoded again; the cache frees it.
    void adopt(const std::string& file, SDL_Surface* argb);
    // Forgets what has not been used for a while once the cache holds too much.
    void endFrame();
    size_t bytes() const { return bytes_; }

private:
    struct Source {
        SDL_Surface* surface = nullptr;
        bool opaque = false;
        std::uint64_t lastUse = 0;
    };
    struct Entry {
        SDL_Texture* texture = nullptr;
        bool opaque = false;
        std::uint64_t lastUse = 0;
        size_t bytes = 0;
    };
    const Source* source(const std::string& file);

    SDL_Renderer* renderer_;
    std::unordered_map<std::string, Source> sources_;
    std::map<std::tuple<std::string, int, int>, Entry> entries_;
    std::uint64_t frame_ = 0;
    size_t bytes_ = 0;
    static constexpr size_t kMaxBytes = size_t{160} << 20;
};

} // namespace ld
