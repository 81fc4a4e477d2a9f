/*
 * Hands out textures of picture files at the sizes they are drawn at, keeping each scaled copy
 * beside the source it was made from. A request looks for a copy first, then for a source, which
 * comes from the loader or else from SDL_image, and scales that. Sources and copies carry the
 * frame and scene of their use and share one byte total, and from these the cache decides what to
 * free. During a frame seen_ gathers plain pointers into the source map, each good only until its
 * source is dropped.
 */
#include "platform/sdl/ScaledTextureCache.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <vector>

namespace ld {

// The textures belong to the renderer, so the cache has to be destroyed before it.
ScaledTextureCache::~ScaledTextureCache() {
    for (auto& [key, e] : entries_) SDL_DestroyTexture(e.texture);
    for (auto& [file, s] : sources_) {
        if (s.surface) SDL_FreeSurface(s.surface);
        if (s.texture) SDL_DestroyTexture(s.texture);
    }
}

namespace {
// Stops at the first pixel that is not fully opaque; a picture without pixels counts as opaque.
bool allOpaque(const void* pixels, int w, int h, int pitch) {
    for (int y = 0; y < h; ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(pixels) + y * pitch);
        for (int x = 0; x < w; ++x)
            if ((row[x] >> 24) != 0xFF) return false;
    }
    return true;
}

bool allOpaque(SDL_Surface* s) {
    if (SDL_MUSTLOCK(s)) SDL_LockSurface(s);
    const bool opaque = allOpaque(s->pixels, s->w, s->h, s->pitch);
    if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
    return opaque;
}

size_t sizeOf(const SDL_Surface* s) { return static_cast<size_t>(s->pitch) * static_cast<size_t>(s->h); }

// Works in place on 32-bit pixels and leaves the padding at the end of each row alone. Both flags
// together turn the picture by 180 degrees, and with an odd height the middle row stays where it
// is.
void mirrorPixels(Uint8* pixels, int w, int h, int pitch, int mirror) {
    if (mirror & SDL_FLIP_HORIZONTAL)
        for (int y = 0; y < h; ++y) {
            auto* row = reinterpret_cast<Uint32*>(pixels + static_cast<ptrdiff_t>(y) * pitch);
            std::reverse(row, row + w);
        }
    if (mirror & SDL_FLIP_VERTICAL)
        for (int y = 0; y < h / 2; ++y)
            std::swap_ranges(pixels + static_cast<ptrdiff_t>(y) * pitch,
                             pixels + static_cast<ptrdiff_t>(y) * pitch + static_cast<ptrdiff_t>(w) * 4,
                             pixels + static_cast<ptrdiff_t>(h - 1 - y) * pitch);
}
} // namespace

// The iterator is dead afterwards, so loops over entries_ step past it before calling. The bytes
// come off the total first, while the entry can still be read.
void ScaledTextureCache::dropEntry(Entries::iterator it) {
    SDL_DestroyTexture(it->second.texture);
    bytes_ -= it->second.bytes;
    entries_.erase(it);
}

void ScaledTextureCache::drop(std::unordered_map<std::string, Source>::iterator it) {
    bytes_ -= it->second.bytes;
    if (it->second.surface) SDL_FreeSurface(it->second.surface);
    if (it->second.texture) SDL_DestroyTexture(it->second.texture);
    sources_.erase(it);
}

ScaledTextureCache::Source* ScaledTextureCache::source(const std::string& file) {
    if (auto it = sources_.find(file); it != sources_.end()) {
        it->second.lastUse = frame_;
        // The larger value wins, so that a mark already set for the next scene is not lowered to
        // this one.
        it->second.scene = std::max(it->second.scene, scene_);
        seen_.push_back(&it->second);
        return &it->second;
    }
    if (Source* s = made(file)) return s;
    SDL_Surface* loaded = IMG_Load(file.c_str());
    if (!loaded) return nullptr;
    // One pixel format for all surfaces lets the opacity test and the scaling treat them as rows
    // of 32-bit words.
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    if (!argb) return nullptr;
    adopt(file, argb);
    seen_.push_back(&sources_[file]);
    return &sources_[file];
}

// Lets the loader write straight into a locked texture, so the picture needs no second buffer
// here. Null when there is no loader, it asks for no pixels or it fails; source() then tries
// SDL_image.
ScaledTextureCache::Source* ScaledTextureCache::made(const std::string& file) {
    if (!loader) return nullptr;
    SDL_Texture* tex = nullptr;
    void* pixels = nullptr;
    int w = 0, h = 0, pitch = 0;
    const PixelsFor into = [&](int width, int height, int& rowBytes) -> std::uint32_t* {
        // Only one texture is given out per load; a second request gets null.
        if (tex || width <= 0 || height <= 0) return nullptr;
        // Streaming, so that its pixels can be read back to make copies of other sizes.
        tex = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, width, height);
        if (tex && SDL_LockTexture(tex, nullptr, &pixels, &pitch) != 0) {
            SDL_DestroyTexture(tex);
            tex = nullptr;
        }
        if (!tex) return nullptr;
        w = width, h = height, rowBytes = pitch;
        return static_cast<std::uint32_t*>(pixels);
    };
    Made info;
    const bool done = loader(file, info, into);
    if (!tex) return nullptr;
    // The pixels may be read only while the texture is locked, so this comes before the unlock.
    const bool opaque = done && allOpaque(pixels, w, h, pitch);
    SDL_UnlockTexture(tex);
    if (!done) {
        SDL_DestroyTexture(tex);
        return nullptr;
    }
    keep(file, tex, w, h, info, opaque);
    seen_.push_back(&sources_[file]);
    return &sources_[file];
}

void ScaledTextureCache::keep(const std::string& file, SDL_Texture* tex, int w, int h, const Made& made, bool opaque) {
    // The old source's bytes leave the total before the new ones are added.
    if (auto it = sources_.find(file); it != sources_.end()) drop(it);
    Source s;
    s.texture = tex;
    s.w = w;
    s.h = h;
    // A loader that fills in a full size has delivered only a part of the picture: w and h then
    // measure the pixels held, fullW and fullH the picture they belong to. Otherwise the two are
    // the same.
    const bool part = made.fullW > 0 && made.fullH > 0;
    s.fullW = part ? made.fullW : w;
    s.fullH = part ? made.fullH : h;
    s.part = part ? made.part : Part{0, 0, w, h};
    s.scale = made.scale;
    s.opaque = opaque;
    s.lastUse = frame_;
    s.lastSeen = frame_;
    s.scene = scene_;
    s.bytes = static_cast<size_t>(w) * static_cast<size_t>(h) * 4;
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
    bytes_ += s.bytes;
    sources_[file] = s;
}

// Takes over the surface and frees it when the source is dropped. Unlike keep(), it leaves the
// picture in main memory with no texture, so drawing it always needs a copy.
void ScaledTextureCache::adopt(const std::string& file, SDL_Surface* argb) {
    if (!argb) return;
    if (auto it = sources_.find(file); it != sources_.end()) drop(it);
    Source s;
    s.surface = argb;
    s.w = s.fullW = argb->w;
    s.h = s.fullH = argb->h;
    s.part = Part{0, 0, s.w, s.h};
    s.opaque = allOpaque(argb);
    s.lastUse = frame_;
    s.lastSeen = frame_;
    s.scene = scene_;
    s.bytes = sizeOf(argb);
    bytes_ += s.bytes;
    sources_[file] = s;
}

bool ScaledTextureCache::adoptAtDrawnSize(const std::string& file, SDL_Surface* argb, float scale) {
    if (!argb) return false;
    SDL_Texture* tex = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, argb->w,
                                         argb->h);
    if (tex && SDL_UpdateTexture(tex, nullptr, argb->pixels, argb->pitch) != 0) {
        SDL_DestroyTexture(tex);
        tex = nullptr;
    }
    Made made;
    made.scale = scale;
    if (tex) keep(file, tex, argb->w, argb->h, made, allOpaque(argb));
    // The surface is freed on failure as well, so the caller must not use it after either result.
    // The opacity test above still needed its pixels.
    SDL_FreeSurface(argb);
    return tex != nullptr;
}

// Never loads anything: -1 means that no source is held for the file.
float ScaledTextureCache::sourceScale(const std::string& file) const {
    auto it = sources_.find(file);
    return it == sources_.end() ? -1.0f : it->second.scale;
}

// Also null for a source held as a surface, although source() may just have loaded it.
SDL_Texture* ScaledTextureCache::sourceTexture(const std::string& file) {
    Source* s = source(file);
    return s ? s->texture : nullptr;
}

// Frees nothing itself. Going from scene 4 to 5 makes everything last used in 4 old, while what
// was marked 5 by keepForNextScene is now current; releaseOld() then frees the old.
void ScaledTextureCache::beginScene() {
    ++scene_;
    keepingForNext_ = false;
    hidden_.clear();
}

void ScaledTextureCache::drawnOverEverything(const std::string& file) {
    // What was drawn earlier in this frame is covered, so it must not count as seen when the frame
    // ends.
    seen_.clear();
    if (auto it = sources_.find(file); it != sources_.end()) seen_.push_back(&it->second);
}

void ScaledTextureCache::forget(const std::string& file) {
    // The pointer leaves seen_ while the source still exists to compare it with; endFrame() would
    // otherwise write through a dangling one.
    seen_.erase(std::remove_if(seen_.begin(), seen_.end(),
                               [&](Source* s) {
                                   auto it = sources_.find(file);
                                   return it != sources_.end() && &it->second == s;
                               }),
                seen_.end());
    for (auto it = firstOf(file); it != entries_.end() && it->first.file == file;) dropEntry(it++);
    if (auto it = sources_.find(file); it != sources_.end()) drop(it);
}

void ScaledTextureCache::giveBack(const std::string& file, std::uint64_t frames) {
    // Adding to the stamp instead of subtracting from frame_ avoids wrapping below zero in the
    // first frames. In frame 10 with 3 frames allowed, a use in frame 7 is recent and one in frame
    // 6 is not.
    auto recent = [&](std::uint64_t used) { return used + frames >= frame_; };
    if (auto it = sources_.find(file); it != sources_.end() && recent(it->second.lastUse)) return;
    // One recently used copy is enough to keep the source and all the other copies.
    for (auto it = firstOf(file); it != entries_.end() && it->first.file == file; ++it)
        if (recent(it->second.lastUse)) return;
    forget(file);
}

void ScaledTextureCache::keepForNextScene(const std::string& file) {
    keepingForNext_ = true;
    if (auto it = sources_.find(file); it != sources_.end()) it->second.scene = scene_ + 1;
    for (auto it = firstOf(file); it != entries_.end() && it->first.file == file; ++it) it->second.scene = scene_ + 1;
}

// Meant to follow beginScene(): only what carries an earlier scene number goes, so within a scene
// its own pictures stay.
void ScaledTextureCache::releaseOld() {
    for (auto it = entries_.begin(); it != entries_.end();) {
        auto here = it++;
        if (here->second.scene < scene_) dropEntry(here);
    }
    for (auto it = sources_.begin(); it != sources_.end();) {
        auto here = it++;
        if (here->second.scene < scene_) drop(here);
    }
}

SDL_Texture* ScaledTextureCache::get(const std::string& file, int w, int h, bool& opaque) {
    return getPart(file, w, h, Part{0, 0, w, h}, opaque);
}

SDL_Texture* ScaledTextureCache::getPart(const std::string& file, int w, int h, Part part, bool& opaque, int mirror) {
    // A mirrored request, or a part that is empty or reaches outside the picture, gets the whole
    // picture. partOf() tells which part a texture holds.
    if (mirror || part.w <= 0 || part.h <= 0 || part.x < 0 || part.y < 0 || part.x + part.w > w || part.y + part.h > h)
        part = Part{0, 0, w, h};
    const KeyView key(file, w, h, mirror);
    auto it = entries_.find(key);
    // A whole copy serves any part, so only a partial copy of a different part is replaced.
    if (it != entries_.end() && !(it->second.part == part) && !(it->second.part == Part{0, 0, w, h})) {
        // It has moved: from now on it is kept whole, so that it is not scaled again
        // frame after frame.
        dropEntry(it);
        it = entries_.end();
        part = Part{0, 0, w, h};
    }
    if (it != entries_.end()) {
        it->second.lastUse = frame_;
        it->second.scene = std::max(it->second.scene, scene_);
        // A scene that draws a copy keeps its source too.
        if (auto src = sources_.find(file); src != sources_.end()) {
            src->second.scene = it->second.scene;
            seen_.push_back(&src->second);
        }
        opaque = it->second.opaque;
        return it->second.texture;
    }
    Source* src = source(file);
    if (!src) return nullptr;
    opaque = src->opaque;
    // Drawn at the size it was made for, the source is its own copy. One holding only a
    // part of its picture is never scaled or mirrored.
    const bool itself = src->texture && src->fullW == w && src->fullH == h;
    if (itself && !mirror) return src->texture;
    // Reached with a partial source when another size or a mirrored copy is wanted; it lacks the
    // pixels for that, so the caller gets null.
    if (!(src->part == Part{0, 0, src->fullW, src->fullH})) return nullptr;
    if (maxIdleFrames > 0) {
        int copies = 0;
        auto oldest = entries_.end();
        for (auto at = firstOf(file); at != entries_.end() && at->first.file == file; ++at) {
            ++copies;
            if (oldest == entries_.end() || at->second.lastUse < oldest->second.lastUse) oldest = at;
        }
        // A copy handed out in this frame is spared, even if the file then has more copies than
        // the limit.
        if (copies >= kCopiesPerFile && oldest->second.lastUse < frame_) dropEntry(oldest);
    }
    // Scaled straight into the copy's own pixels: a copy the size of the screen is never
    // held twice while it is made.
    SDL_Texture* tex = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, part.w,
                                         part.h);
    if (!tex) return nullptr;
    // Only the part asked for: the source pixels under it, to the nearest whole pixel
    // (within a pixel of where the whole copy would put them).
    const bool whole = part == Part{0, 0, w, h};
    SDL_Rect from{0, 0, src->w, src->h};
    if (!whole) {
        const double sx = static_cast<double>(src->w) / w, sy = static_cast<double>(src->h) / h;
        from.x = std::clamp(static_cast<int>(std::lround(part.x * sx)), 0, src->w - 1);
        from.y = std::clamp(static_cast<int>(std::lround(part.y * sy)), 0, src->h - 1);
        // Both edges are rounded on their own and the width is their difference, so parts that
        // touch in the copy also touch in the source. With a source 1000 wide drawn at 500, a part
        // from 100 to 150 reads pixels 200 to 300. The clamp leaves at least one pixel.
        from.w = std::clamp(static_cast<int>(std::lround((part.x + part.w) * sx)), from.x + 1, src->w) - from.x;
        from.h = std::clamp(static_cast<int>(std::lround((part.y + part.h) * sy)), from.y + 1, src->h) - from.y;
    }
    const SDL_Rect* fromRect = whole ? nullptr : &from;
    bool ok = false;
    void* out = nullptr;
    int outPitch = 0;
    SDL_Surface* scaled = nullptr;
    if (SDL_LockTexture(tex, nullptr, &out, &outPitch) == 0) {
        // This surface only wraps the locked pixels, so scaling into it fills the texture, and
        // freeing it later leaves them in place.
        scaled = SDL_CreateRGBSurfaceWithFormatFrom(out, part.w, part.h, 32, outPitch, SDL_PIXELFORMAT_ARGB8888);
        if (scaled && src->surface) {
            SDL_SetSurfaceBlendMode(src->surface, SDL_BLENDMODE_NONE);
            ok = SDL_SoftStretchLinear(src->surface, fromRect, scaled, nullptr) == 0;
        } else if (scaled) {
            void* pixels = nullptr;
            int pitch = 0;
            if (itself && SDL_LockTexture(src->texture, nullptr, &pixels, &pitch) == 0) {
                // An unmirrored request of this size has already returned, so this copy is to be
                // mirrored and needs no scaling. It goes row by row because the two pitches may
                // differ.
                for (int y = 0; y < h; ++y)
                    std::copy_n(static_cast<const Uint8*>(pixels) + static_cast<ptrdiff_t>(y) * pitch,
                                static_cast<size_t>(w) * 4,
                                static_cast<Uint8*>(out) + static_cast<ptrdiff_t>(y) * outPitch);
                SDL_UnlockTexture(src->texture);
                ok = true;
            } else if (!itself && SDL_LockTexture(src->texture, nullptr, &pixels, &pitch) == 0) {
                if (SDL_Surface* view = SDL_CreateRGBSurfaceWithFormatFrom(pixels, src->w, src->h, 32, pitch,
                                                                           SDL_PIXELFORMAT_ARGB8888)) {
                    SDL_SetSurfaceBlendMode(view, SDL_BLENDMODE_NONE);
                    ok = SDL_SoftStretchLinear(view, fromRect, scaled, nullptr) == 0;
                    SDL_FreeSurface(view);
                }
                SDL_UnlockTexture(src->texture);
            }
        }
        // A mirrored copy is always whole, so w and h are the texture's own size here.
        if (ok && mirror) mirrorPixels(static_cast<Uint8*>(out), w, h, outPitch, mirror);
        if (scaled) SDL_FreeSurface(scaled);
        SDL_UnlockTexture(tex);
    }
    if (!ok) {
        SDL_DestroyTexture(tex);
        return nullptr;
    }
    // The bytes are counted only now, so a failed attempt leaves the total as it was.
    Entry e{tex, src->opaque, frame_, scene_, static_cast<size_t>(part.w) * static_cast<size_t>(part.h) * 4, part};
    bytes_ += e.bytes;
    entries_.insert_or_assign(Key{file, w, h, mirror}, e);
    // The part now stands in for the source texture, which is given up to save memory; another
    // size or part of the file has to load it again. Its pointer leaves seen_ before the drop.
    if (givesUpSourcesOfParts && !whole && src->texture) {
        std::erase(seen_, src);
        drop(sources_.find(file));
    }
    return tex;
}

// Returns the first copy in the map's order, whatever its size, part or mirroring, and never loads
// or scales. Null when the file has no copies, even if its source is held.
SDL_Texture* ScaledTextureCache::anyCopy(const std::string& file) {
    auto it = firstOf(file);
    if (it == entries_.end() || it->first.file != file) return nullptr;
    it->second.lastUse = frame_;
    it->second.scene = std::max(it->second.scene, scene_);
    return it->second.texture;
}

ScaledTextureCache::Part ScaledTextureCache::partOf(const std::string& file, int w, int h, int mirror) const {
    auto it = entries_.find(KeyView(file, w, h, mirror));
    // getPart() may have handed out the source itself, which has no entry, so its part is looked
    // up there.
    if (it == entries_.end() && !mirror)
        if (auto src = sources_.find(file);
            src != sources_.end() && src->second.texture && src->second.fullW == w && src->second.fullH == h)
            return src->second.part;
    return it == entries_.end() ? Part{0, 0, w, h} : it->second.part;
}

void ScaledTextureCache::endFrame() {
    // Stamped before frame_ moves on, so that it names the frame just drawn.
    for (Source* s : seen_) s->lastSeen = frame_;
    seen_.clear();
    ++frame_;
    if (keepingForNext_) {
        std::vector<std::string> unseen;
        // Names are collected first because forget() erases from the map being walked. Sources
        // marked for the next scene are passed over even if they have not been seen yet.
        for (auto& [file, s] : sources_)
            if (s.scene <= scene_ && s.lastSeen + kUnseenFrames < frame_) unseen.push_back(file);
        for (const auto& file : unseen) {
            forget(file);
            hidden_.insert(file);
        }
    }
    // Idle copies are looked for only every sixteenth frame, so one may outlive maxIdleFrames by
    // up to fifteen frames.
    if (maxIdleFrames > 0 && frame_ % 16 == 0)
        for (auto it = entries_.begin(); it != entries_.end();) {
            auto here = it++;
            if (here->second.lastUse + maxIdleFrames < frame_) dropEntry(here);
        }
    if (bytes_ <= kMaxBytes) return;
    // Oldest first, until three quarters of the budget are left.
    std::vector<std::pair<std::uint64_t, Entries::iterator>> order;
    for (auto it = entries_.begin(); it != entries_.end(); ++it) order.push_back({it->second.lastUse, it});
    std::sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (auto& [use, it] : order) {
        // frame_ has already moved on: if it is 10, a copy used in frame 9, the one just drawn,
        // stays and one used in frame 8 may go. The list is sorted by use, so the rest are at
        // least as recent and the loop can end.
        if (bytes_ <= kMaxBytes * 3 / 4 || use + 2 > frame_) break;
        dropEntry(it);
    }
    // Sources go only after the copies, in no particular order. Drawing an existing copy does not
    // renew its source's lastUse, so a source may go while its copies stay. Whatever the last
    // frame used is kept, even if the total stays above the mark.
    for (auto it = sources_.begin(); it != sources_.end() && bytes_ > kMaxBytes * 3 / 4;) {
        auto here = it++;
        if (here->second.lastUse + 2 <= frame_) drop(here);
    }
}

} // namespace ld
