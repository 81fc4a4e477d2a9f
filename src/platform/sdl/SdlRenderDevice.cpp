#include "platform/sdl/SdlRenderDevice.h"

#include "core/Log.h"
#include "platform/sdl/AreaScale.h"
#include "platform/sdl/PixelBlend.h"
#ifdef LD_HAVE_LIBPNG
#include "platform/sdl/PngRows.h"
#endif

#include <SDL.h>
#include <SDL_image.h>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <algorithm>
#include <chrono>
#include <climits>
#include <cmath>

namespace ld {

// What Sprite::texture holds: a texture of one device's renderer.
struct SpriteTexture {
    SDL_Texture* texture = nullptr;
    const int* token = nullptr;  // the device's token, compared while it is alive
    std::weak_ptr<int> alive;
    float scale = 1;         // of the image's own size, as it was made
    std::uint64_t scene = 0; // the last scene that drew it or had it prepared
    bool released = false;   // given back; made again when it is next wanted
    SpriteTexture() = default;
    SpriteTexture(const SpriteTexture&) = delete;
    SpriteTexture& operator=(const SpriteTexture&) = delete;
    ~SpriteTexture() {
        if (texture && !alive.expired()) SDL_DestroyTexture(texture);
    }
};

#ifdef LD_HAVE_LIBPNG
namespace {

// A PNG decoded a row at a time into the pixels it is kept as: shrunk to the size it is
// drawn at (w x h of the whole picture), and of that only the part `keep` (a rectangle in
// the shrunk picture); a large picture is never held whole in another form.
class PictureRows {
public:
    PictureRows(const std::string& file, float want) : png_(file) {
        if (!png_.ok()) return;
        auto sizeFor = [want](int full) {
            return std::max(1, static_cast<int>(std::lround(static_cast<float>(full) * want)));
        };
        w_ = std::min(sizeFor(png_.width()), png_.width());
        h_ = std::min(sizeFor(png_.height()), png_.height());
        keep_ = {0, 0, w_, h_};
    }
    bool ok() const { return png_.ok(); }
    int width() const { return w_; } // of the whole picture, as kept
    int height() const { return h_; }
    int fileWidth() const { return png_.width(); }
    int fileHeight() const { return png_.height(); }
    bool shrunk() const { return w_ < png_.width() || h_ < png_.height(); }
    // Only this part of it is written (clipped to the picture; ignored when empty), and
    // `made` says so where that is less than the whole.
    void keepOnly(const ScaledTextureCache::Part& part, ScaledTextureCache::Made& made) {
        const SDL_Rect all{0, 0, w_, h_}, wanted{part.x, part.y, part.w, part.h};
        SDL_Rect in{};
        if (!SDL_IntersectRect(&wanted, &all, &in)) return;
        keep_ = in;
        if (in.w == w_ && in.h == h_) return;
        made.fullW = w_;
        made.fullH = h_;
        made.part = {in.x, in.y, in.w, in.h};
    }
    const SDL_Rect& kept() const { return keep_; }
    // Where the kept part goes: its top-left pixel, rows `pitch` bytes apart.
    void writeTo(std::uint32_t* out, int pitch) {
        out_ = out;
        pitch_ = pitch;
        row_.resize(static_cast<size_t>(png_.width()));
        if (shrunk())
            shrink_ = std::make_unique<AreaShrinker>(png_.width(), png_.height(), w_, h_,
                                                     [this](int y, const std::uint32_t* row) { put(y, row); });
    }
    // Reads source rows until the kept part is complete, the file fails or `more` says
    // stop (asked every few rows). False on a broken file.
    template <class More> bool go(More more) {
        while (!done()) {
            if (!png_.next(row_.data())) return false;
            if (shrink_)
                shrink_->push(row_.data());
            else
                put(read_, row_.data());
            ++read_;
            if (read_ % 8 == 0 && !more()) break;
        }
        return true;
    }
    bool done() const { return written_ >= keep_.y + keep_.h || read_ >= png_.height(); }

private:
    void put(int y, const std::uint32_t* row) {
        written_ = y + 1;
        if (y < keep_.y || y >= keep_.y + keep_.h) return;
        std::copy_n(row + keep_.x, keep_.w,
                    reinterpret_cast<std::uint32_t*>(reinterpret_cast<Uint8*>(out_) +
                                                     static_cast<ptrdiff_t>(y - keep_.y) * pitch_));
    }

    PngRows png_;
    std::unique_ptr<AreaShrinker> shrink_;
    std::vector<std::uint32_t> row_;
    int w_ = 0, h_ = 0, read_ = 0, written_ = 0;
    SDL_Rect keep_{};
    std::uint32_t* out_ = nullptr;
    int pitch_ = 0;
};

} // namespace
#endif

// A picture decoded a few rows at a time straight into the texture it will be kept as.
struct SdlRenderDevice::Making {
#ifdef LD_HAVE_LIBPNG
    std::unique_ptr<PictureRows> rows;
#endif
    SDL_Texture* tex = nullptr;
    std::uint32_t* pixels = nullptr;
    int pitch = 0;
    ScaledTextureCache::Made made;
    Making() = default;
    Making(const Making&) = delete;
    Making& operator=(const Making&) = delete;
    ~Making() {
        if (!tex) return;
        SDL_UnlockTexture(tex);
        SDL_DestroyTexture(tex);
    }
};

namespace {

Uint8 channel(float v) { return static_cast<Uint8>(std::lround(clamp01(v) * 255.0f)); }

} // namespace

SdlRenderDevice::SdlRenderDevice(SDL_Renderer* renderer, bool keepArtAtDrawnSize)
    : renderer_(renderer), text_(std::make_unique<TextRenderer>(renderer)), keepArt_(keepArtAtDrawnSize) {
    SDL_RendererInfo info{};
    if (renderer_ && SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE))
        scaled_ = std::make_unique<ScaledTextureCache>(renderer_);
    if (scaled_ && keepArt_) scaled_->maxIdleFrames = 60;
    if (scaled_ && keepArt_) scaled_->givesUpSourcesOfParts = true;
    if (scaled_ && keepArt_)
        scaled_->loader = [this](const std::string& file, ScaledTextureCache::Made& made,
                                 const ScaledTextureCache::PixelsFor& into) {
            auto it = ppuOf_.find(file);
            return decodeAtDrawnSize(file, it == ppuOf_.end() ? 100.0f : it->second, made, into);
        };
}

SdlRenderDevice::~SdlRenderDevice() {
    making_.clear();
    text_.reset();
    scaled_.reset();
    alive_.reset();
    if (renderer_) SDL_DestroyRenderer(renderer_);
}

void SdlRenderDevice::beginFrame(int, int, Color clear) {
    quads_ = 0;
    // A software renderer draws into the window's own image, which is made anew when the
    // window changes size.
    frame_ = nullptr;
    if (scaled_) {
        SDL_Window* window = SDL_RenderGetWindow(renderer_);
        frame_ = window ? SDL_GetWindowSurface(window) : offscreen_;
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(renderer_, &w, &h);
        if (frame_ && (frame_->w != w || frame_->h != h || frame_->format->BytesPerPixel != 4 ||
                       !blendsLikeSdl(frame_->format->format)))
            frame_ = nullptr;
    }
    // Cleared when the first thing is drawn, and then only where the opaque pictures
    // drawn first (a level's background bands) have not covered: in software, clearing
    // is a pass over every pixel of its own.
    clear_ = clear;
    clearPending_ = true;
    coveredRows_.clear();
}

void SdlRenderDevice::clearNow() {
    if (!clearPending_) return;
    clearPending_ = false;
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, channel(clear_.r), channel(clear_.g), channel(clear_.b), channel(clear_.a));
    if (coveredRows_.empty()) {
        SDL_RenderClear(renderer_);
        return;
    }
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    std::sort(coveredRows_.begin(), coveredRows_.end());
    int y = 0;
    for (auto [top, bottom] : coveredRows_) {
        if (top > y) {
            const SDL_Rect gap{0, y, w, top - y};
            SDL_RenderFillRect(renderer_, &gap);
        }
        y = std::max(y, bottom);
    }
    if (y < h) {
        const SDL_Rect gap{0, y, w, h - y};
        SDL_RenderFillRect(renderer_, &gap);
    }
    coveredRows_.clear();
}

void SdlRenderDevice::coverRows(int top, int bottom, int height) {
    top = std::max(top, 0);
    bottom = std::min(bottom, height);
    if (top >= bottom) return;
    coveredRows_.emplace_back(top, bottom);
    std::sort(coveredRows_.begin(), coveredRows_.end());
    int y = 0;
    for (auto [from, to] : coveredRows_) {
        if (from > y) return;
        y = std::max(y, to);
    }
    if (y < height) return;
    clearPending_ = false;
    coveredRows_.clear();
}

float SdlRenderDevice::wantedScale(float pixelsPerUnit) const {
    if (!keepArt_ || artScale_ <= 0 || pixelsPerUnit <= 0) return 1;
    return std::min(1.0f, artScale_ / pixelsPerUnit);
}

bool SdlRenderDevice::madeTooSmall(float madeScale, float pixelsPerUnit) const {
    return madeScale < 1 && wantedScale(pixelsPerUnit) > madeScale * 1.001f;
}

SDL_Surface* SdlRenderDevice::loadAtDrawnSize(const std::string& file, float pixelsPerUnit, float& scale) {
    SDL_Surface* made = nullptr;
    ScaledTextureCache::Made info;
    info.fullW = -1; // the whole picture: a texture of a GPU is drawn stretched, never as a part
    const bool done = decodeAtDrawnSize(file, pixelsPerUnit, info, [&made](int w, int h, int& pitch) -> std::uint32_t* {
        if (made) return nullptr;
        made = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        if (!made) return nullptr;
        pitch = made->pitch;
        return static_cast<std::uint32_t*>(made->pixels);
    });
    scale = info.scale;
    if (done) return made;
    if (made) SDL_FreeSurface(made);
    return nullptr;
}

ScaledTextureCache::Part SdlRenderDevice::seenPart(const std::string& file, int fileW, int fileH, int w, int h) const {
    const ScaledTextureCache::Part all{0, 0, w, h};
    auto it = seenOf_.find(file);
    if (it == seenOf_.end() || wholeOnly_.count(file) || artScale_ <= 0 || fileW <= 0 || fileH <= 0) return all;
    const Sprite::SeenPart& seen = it->second;
    int outW = 0, outH = 0;
    SDL_GetRendererOutputSize(renderer_, &outW, &outH);
    if (seen.w <= 0 || seen.h <= 0 || static_cast<float>(outW) / artScale_ > seen.narrowView + 0.01f) return all;
    // To whole pixels outwards, at the size kept.
    const double sx = static_cast<double>(w) / fileW, sy = static_cast<double>(h) / fileH;
    const int x0 = std::clamp(static_cast<int>(std::floor(seen.x * sx)), 0, w);
    const int y0 = std::clamp(static_cast<int>(std::floor(seen.y * sy)), 0, h);
    const int x1 = std::clamp(static_cast<int>(std::ceil((seen.x + seen.w) * sx)), 0, w);
    const int y1 = std::clamp(static_cast<int>(std::ceil((seen.y + seen.h) * sy)), 0, h);
    if (x1 <= x0 || y1 <= y0) return all;
    return {x0, y0, x1 - x0, y1 - y0};
}

bool SdlRenderDevice::decodeAtDrawnSize(const std::string& file, float pixelsPerUnit, ScaledTextureCache::Made& made,
                                        const ScaledTextureCache::PixelsFor& into) {
    const bool mayKeepPart = made.fullW >= 0;
    made = {};
    float& scale = made.scale;
    const float want = wantedScale(pixelsPerUnit);
    auto sizeFor = [want](int full) {
        return std::max(1, static_cast<int>(std::lround(static_cast<float>(full) * want)));
    };
    auto rowOf = [](std::uint32_t* pixels, int pitch, int y) {
        return reinterpret_cast<std::uint32_t*>(reinterpret_cast<Uint8*>(pixels) + static_cast<ptrdiff_t>(y) * pitch);
    };
#ifdef LD_HAVE_LIBPNG
    // Decoded a row at a time straight into the image kept: a picture made for the
    // largest screens is never held whole in another form, nor at its full size unless
    // it is drawn so.
    if (PictureRows rows(file, want); rows.ok()) {
        if (rows.shrunk()) scale = want;
        if (mayKeepPart)
            rows.keepOnly(seenPart(file, rows.fileWidth(), rows.fileHeight(), rows.width(), rows.height()), made);
        int pitch = 0;
        std::uint32_t* out = into(rows.kept().w, rows.kept().h, pitch);
        if (!out) return false;
        rows.writeTo(out, pitch);
        return rows.go([] { return true; }) && rows.done();
    }
#endif
    SDL_Surface* loaded = IMG_Load(file.c_str());
    SDL_Surface* argb = loaded ? SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0) : nullptr;
    if (loaded) SDL_FreeSurface(loaded);
    if (!argb) return false;
    // Kept at the size it is drawn: a full-screen picture made for the largest screens
    // costs a quarter of its memory in a window half as high.
    const int w = sizeFor(argb->w), h = sizeFor(argb->h);
    SDL_Surface* small = w < argb->w || h < argb->h ? shrinkByArea(argb, std::min(w, argb->w), std::min(h, argb->h))
                                                    : nullptr;
    if (small) {
        SDL_FreeSurface(argb);
        argb = small;
        scale = want;
    }
    int pitch = 0;
    std::uint32_t* out = into(argb->w, argb->h, pitch);
    if (out) {
        if (SDL_MUSTLOCK(argb)) SDL_LockSurface(argb);
        for (int y = 0; y < argb->h; ++y)
            std::copy_n(rowOf(static_cast<std::uint32_t*>(argb->pixels), argb->pitch, y), argb->w,
                        rowOf(out, pitch, y));
        if (SDL_MUSTLOCK(argb)) SDL_UnlockSurface(argb);
    }
    SDL_FreeSurface(argb);
    return out != nullptr;
}

SDL_Texture* SdlRenderDevice::keptTexture(const Sprite& sprite) {
    const std::string& file = sprite.file;
    if (failed_.count(file) || scaled_->hidden(file)) return nullptr;
    if (making_.count(file)) goOnMaking(file, -1); // wanted now: finished at once
    rememberSeen(sprite);
    ppuOf_[file] = sprite.pixelsPerUnit;
    const float have = scaled_->sourceScale(file);
    if (have >= 0 && madeTooSmall(have, sprite.pixelsPerUnit)) scaled_->forget(file);
    // Drawn only as a copy larger than the screen, whose source has gone: the copy will do.
    if (have < 0)
        if (SDL_Texture* copy = scaled_->anyCopy(file)) return copy;
    SDL_Texture* tex = scaled_->sourceTexture(file);
    if (!tex) {
        failed_.insert(file);
        debugLog("cannot load the image " + file + ": " + IMG_GetError());
        return nullptr;
    }
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    return tex;
}

SDL_Texture* SdlRenderDevice::textureFor(const Sprite& sprite) {
    SpriteTexture* st = nullptr;
    if (sprite.texture) {
        st = static_cast<SpriteTexture*>(sprite.texture.get());
        if (st->alive.expired() || st->token != alive_.get()) st = nullptr;
    }
    if (st && !st->released) {
        // Made smaller than its own size for a smaller window: made again, from the
        // file, only once the window has grown past it.
        const bool grown = st->texture && madeTooSmall(st->scale, sprite.pixelsPerUnit);
        if (!grown) {
            st->scene = std::max(st->scene, scene_);
            return st->texture;
        }
    }
    SDL_Texture* tex = nullptr;
    float scale = 1;
    if (!sprite.file.empty()) {
        if (failed_.count(sprite.file)) return nullptr;
        // Decoded once: the texture and, in software, the scaled copies all come from
        // this image.
        SDL_Surface* argb = nullptr;
        if (keepArt_) {
            argb = loadAtDrawnSize(sprite.file, sprite.pixelsPerUnit, scale);
        } else {
            SDL_Surface* loaded = IMG_Load(sprite.file.c_str());
            argb = loaded ? SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0) : nullptr;
            if (loaded) SDL_FreeSurface(loaded);
        }
        tex = argb ? SDL_CreateTextureFromSurface(renderer_, argb) : nullptr;
        if (tex && scaled_)
            scaled_->adopt(sprite.file, argb);
        else if (argb)
            SDL_FreeSurface(argb);
        if (!tex) {
            failed_.insert(sprite.file);
            debugLog("cannot load the image " + sprite.file + ": " + IMG_GetError());
            return nullptr;
        }
    } else {
        // Downloaded bytes: a failure is remembered on the sprite itself (a texture of
        // null), so bad bytes are tried once and then draw nothing.
        tex = decode(sprite);
    }
    if (tex) {
        SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
    }
    if (st) {
        // The old texture goes first: the sprite's record stays, so the sprite can hold
        // it while a draw is under way.
        if (st->texture) SDL_DestroyTexture(st->texture);
    } else {
        auto made = std::make_shared<SpriteTexture>();
        made->token = alive_.get();
        made->alive = alive_;
        sprite.texture = made;
        st = made.get();
        if (!sprite.file.empty() && keepArt_) made_.push_back(made);
    }
    st->texture = tex;
    st->scale = scale;
    st->released = false;
    st->scene = std::max(st->scene, scene_);
    return tex;
}

bool SdlRenderDevice::prepare(const Sprite& sprite, bool make) {
    if (sprite.file.empty() && !sprite.encoded) return true;
    if (keepsDrawnSize() && !sprite.file.empty()) {
        if (!make && scaled_->sourceScale(sprite.file) < 0) return false;
        if (make && !keptTexture(sprite)) return true; // it cannot be made: nothing to wait for
        scaled_->keepForNextScene(sprite.file);
        return true;
    }
    if (sprite.texture) {
        auto* st = static_cast<SpriteTexture*>(sprite.texture.get());
        if (!st->alive.expired() && st->token == alive_.get() && !st->released &&
            !(st->texture && madeTooSmall(st->scale, sprite.pixelsPerUnit))) {
            st->scene = scene_ + 1;
            return true;
        }
    }
    if (!make) return false;
    textureFor(sprite);
    if (sprite.texture) static_cast<SpriteTexture*>(sprite.texture.get())->scene = scene_ + 1;
    return true;
}

bool SdlRenderDevice::prepareInSteps(const Sprite& sprite, double seconds) {
    if (sprite.file.empty() && !sprite.encoded) return true;
    if (!keepsDrawnSize() || sprite.file.empty()) {
        textureFor(sprite);
        return true;
    }
    const std::string& file = sprite.file;
    if (failed_.count(file)) return true;
    ppuOf_[file] = sprite.pixelsPerUnit;
    rememberSeen(sprite);
    const float have = scaled_->sourceScale(file);
    if (have >= 0 && !madeTooSmall(have, sprite.pixelsPerUnit)) return true;
#ifdef LD_HAVE_LIBPNG
    if (!making_.count(file)) {
        auto job = std::make_unique<Making>();
        const float want = wantedScale(sprite.pixelsPerUnit);
        job->rows = std::make_unique<PictureRows>(file, want);
        PictureRows& rows = *job->rows;
        if (!rows.ok()) {
            keptTexture(sprite); // not a PNG this can read row by row: made at once
            return true;
        }
        if (rows.shrunk()) job->made.scale = want;
        rows.keepOnly(seenPart(file, rows.fileWidth(), rows.fileHeight(), rows.width(), rows.height()), job->made);
        const SDL_Rect& kept = rows.kept();
        job->tex = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, kept.w, kept.h);
        void* pixels = nullptr;
        if (!job->tex || SDL_LockTexture(job->tex, nullptr, &pixels, &job->pitch) != 0) {
            if (job->tex) SDL_DestroyTexture(job->tex);
            job->tex = nullptr;
            keptTexture(sprite);
            return true;
        }
        job->pixels = static_cast<std::uint32_t*>(pixels);
        rows.writeTo(job->pixels, job->pitch);
        if (scaled_->sourceScale(file) >= 0) scaled_->forget(file); // too small for the window now
        making_[file] = std::move(job);
    }
    return goOnMaking(file, seconds);
#else
    (void)seconds;
    keptTexture(sprite);
    return true;
#endif
}

bool SdlRenderDevice::goOnMaking(const std::string& file, double seconds) {
    auto it = making_.find(file);
    if (it == making_.end()) return true;
#ifdef LD_HAVE_LIBPNG
    Making& job = *it->second;
    using Clock = std::chrono::steady_clock;
    const auto end = Clock::now() + std::chrono::duration<double>(std::max(seconds, 0.0));
    // The clock is read every few rows: a row of the largest pictures takes microseconds.
    const bool ok = job.rows->go([&] { return seconds < 0 || Clock::now() < end; });
    const bool done = ok && job.rows->done();
    if (ok && !done) return false;
    SDL_Texture* tex = job.tex;
    job.tex = nullptr;
    const int w = job.rows->kept().w, h = job.rows->kept().h;
    if (done) {
        bool opaque = true;
        for (int y = 0; y < h && opaque; ++y) {
            const auto* row = reinterpret_cast<const std::uint32_t*>(reinterpret_cast<const Uint8*>(job.pixels) +
                                                                     static_cast<ptrdiff_t>(y) * job.pitch);
            opaque = std::all_of(row, row + w, [](std::uint32_t p) { return (p >> 24) == 0xFF; });
        }
        SDL_UnlockTexture(tex);
        scaled_->adoptMade(file, tex, w, h, job.made, opaque);
    } else {
        // A broken file: drawn, it is tried once more at once and reported there.
        SDL_UnlockTexture(tex);
        SDL_DestroyTexture(tex);
    }
    making_.erase(it);
    return true;
#else
    (void)seconds;
    making_.erase(it);
    return true;
#endif
}

void SdlRenderDevice::stopMaking() { making_.clear(); }

void SdlRenderDevice::rememberSeen(const Sprite& sprite) {
    if (sprite.seen.w > 0 && sprite.seen.h > 0)
        seenOf_[sprite.file] = sprite.seen;
    else if (!seenOf_.empty())
        seenOf_.erase(sprite.file);
}

void SdlRenderDevice::giveBack(const Sprite& sprite) {
    if (!keepsDrawnSize() || sprite.file.empty()) return;
    making_.erase(sprite.file);
    scaled_->giveBack(sprite.file, kGiveBackAfterFrames);
}

void SdlRenderDevice::beginScene() {
    stopMaking(); // what the scene before wanted
    wholeOnly_.clear();
    ++scene_;
    sceneBegan_ = true;
    if (keepsDrawnSize()) scaled_->beginScene();
}

void SdlRenderDevice::nextSceneExpected() {
    if (keepsDrawnSize()) scaled_->expectNextScene();
}

void SdlRenderDevice::releaseOldArt() {
    // Only what this device made from files: those can always be made again.
    for (size_t i = 0; i < made_.size();) {
        std::shared_ptr<SpriteTexture> st = made_[i].lock();
        if (st && st->scene >= scene_) {
            ++i;
            continue;
        }
        if (st) {
            if (st->texture) SDL_DestroyTexture(st->texture);
            st->texture = nullptr;
            st->released = true;
        }
        made_[i] = std::move(made_.back());
        made_.pop_back();
    }
}

SDL_Texture* SdlRenderDevice::decode(const Sprite& sprite) {
    // The size check comes first: it refuses what is no PNG or JPEG, and pictures too
    // large to decode safely, before the decoder sees a byte.
    if (!sprite.encoded || sprite.width <= 0 || sprite.height <= 0) {
        debugLog("cannot decode the image " + sprite.name + ": not a PNG or JPEG of a usable size");
        return nullptr;
    }
    const auto& bytes = *sprite.encoded;
    if (bytes.size() > static_cast<size_t>(INT_MAX)) return nullptr;
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    SDL_Surface* surface = rw ? IMG_Load_RW(rw, 1) : nullptr;
    SDL_Texture* tex = surface ? SDL_CreateTextureFromSurface(renderer_, surface) : nullptr;
    if (surface) SDL_FreeSurface(surface);
    if (!tex) debugLog("cannot decode the image " + sprite.name + ": " + IMG_GetError());
    return tex;
}

void SdlRenderDevice::drawQuad(const DrawQuad& q) {
    if (q.color.a <= 0) return;
    SDL_Texture* tex = nullptr;
    if (q.sprite && (!q.sprite->file.empty() || q.sprite->encoded)) {
        tex = keepsDrawnSize() && !q.sprite->file.empty() ? keptTexture(*q.sprite) : textureFor(*q.sprite);
        if (!tex) return;
    }
    const SDL_Color c{channel(q.color.r), channel(q.color.g), channel(q.color.b), channel(q.color.a)};
    if (drawAxisAligned(q, tex)) return;
    clearNow();
    // Corners: bottom-left, bottom-right, top-right, top-left of the image; the texture's
    // first row is its top.
    static constexpr SDL_FPoint kUv[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    SDL_Vertex v[4];
    for (int i = 0; i < 4; ++i) v[i] = {{q.corners[i].x, q.corners[i].y}, c, kUv[i]};
    // SDL's software rasteriser writes past the last row when a textured triangle's vertex
    // lies just on or below the bottom edge; keep vertices out of that band.
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    for (auto& vert : v)
        if (vert.position.y > static_cast<float>(h) - 1.0f && vert.position.y < static_cast<float>(h) + 4.0f)
            vert.position.y = static_cast<float>(h) - 1.0f;
    static constexpr int kIndices[6] = {0, 1, 2, 0, 2, 3};
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    if (SDL_RenderGeometry(renderer_, tex, v, 4, kIndices, 6) == 0) ++quads_;
}

// Most quads are upright rectangles, possibly mirrored: those go through RenderCopy, which
// clips exactly at the surface's edges.
bool SdlRenderDevice::drawAxisAligned(const DrawQuad& q, SDL_Texture* tex) {
    const SDL_Color c{channel(q.color.r), channel(q.color.g), channel(q.color.b), channel(q.color.a)};
    const Vec2* k = q.corners;
    const bool upright = k[0].y == k[1].y && k[2].y == k[3].y && k[0].x == k[3].x && k[1].x == k[2].x;
    if (!upright) return false;
    const float x0 = std::min(k[0].x, k[1].x), x1 = std::max(k[0].x, k[1].x);
    const float y0 = std::min(k[0].y, k[3].y), y1 = std::max(k[0].y, k[3].y);
    const SDL_FRect dst{x0, y0, x1 - x0, y1 - y0};
    if (dst.w <= 0 || dst.h <= 0) return true;
    if (!(scaled_ && tex && q.sprite && !q.sprite->file.empty())) clearNow();
    int flip = SDL_FLIP_NONE;
    if (k[1].x < k[0].x) flip |= SDL_FLIP_HORIZONTAL; // the image's right edge is on the left
    if (k[3].y > k[0].y) flip |= SDL_FLIP_VERTICAL;   // its top is below its bottom
    if (!tex) {
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
        if (SDL_RenderFillRectF(renderer_, &dst) == 0) ++quads_;
        return true;
    }
    if (scaled_ && q.sprite && !q.sprite->file.empty()) {
        // In software, copy a copy scaled beforehand to the whole pixels it covers.
        const SDL_Rect shown{static_cast<int>(std::lround(dst.x)), static_cast<int>(std::lround(dst.y)),
                             static_cast<int>(std::lround(dst.x + dst.w)) - static_cast<int>(std::lround(dst.x)),
                             static_cast<int>(std::lround(dst.y + dst.h)) - static_cast<int>(std::lround(dst.y))};
        int outW = 0, outH = 0;
        SDL_GetRendererOutputSize(renderer_, &outW, &outH);
        // Kept at the size it is drawn, a picture still comes out a pixel larger or smaller
        // now and then, as the view moves between pixels: it is drawn at its own size then,
        // its last row or column once more where it falls short, rather than scaled into a
        // copy a pixel larger (a band's is 28 MB at 2732 x 1536).
        SDL_Rect px = shown;
        int ownW = 0, ownH = 0;
        bool repeatEdges = false;
        if (keepsDrawnSize() && flip == SDL_FLIP_NONE && scaled_->sourceSize(q.sprite->file, ownW, ownH)) {
            if (std::abs(px.w - ownW) <= 1 && std::abs(px.h - ownH) <= 1) {
                px.w = ownW;
                px.h = ownH;
                repeatEdges = true;
            } else if (std::abs(px.w - ownW) * 100 <= ownW && std::abs(px.h - ownH) * 100 <= ownH) {
                // A backdrop drawn within 1% of its own size (a mini-game's, made for the
                // widest screens): drawn at its own size about the same middle, where that
                // still covers all of the screen it covers, rather than copied at the
                // size drawn.
                const SDL_Rect own{shown.x + (shown.w - ownW) / 2, shown.y + (shown.h - ownH) / 2, ownW, ownH};
                const SDL_Rect screen{0, 0, outW, outH};
                SDL_Rect need{}, got{};
                if (SDL_IntersectRect(&shown, &screen, &need) && SDL_IntersectRect(&own, &screen, &got) &&
                    SDL_RectEquals(&need, &got))
                    px = own;
            }
        }
        if (keepsDrawnSize() && scaled_->sourceIsPart(q.sprite->file)) {
            // Only what the screen could show was kept; drawn otherwise (larger, mirrored,
            // or farther out than that part reaches: the window has grown, say), it is made
            // whole. What a later picture hides need not be in the part: drawn from the
            // part, the picture simply stops short of it.
            const ScaledTextureCache::Part held = scaled_->partOf(q.sprite->file, ownW, ownH);
            const DrawQuad::Area in = q.shows.all() ? DrawQuad::Area{0, 0, outW, outH} : q.shows;
            const int left = std::max(px.x, in.x0) - px.x, top = std::max(px.y, in.y0) - px.y;
            const int right = std::min(px.x + px.w, in.x1) - px.x, bottom = std::min(px.y + px.h, in.y1) - px.y;
            const bool fits = px.w == ownW && px.h == ownH && flip == SDL_FLIP_NONE &&
                              (right <= left || bottom <= top ||
                               (left >= held.x && top >= held.y && right <= held.x + held.w &&
                                bottom <= held.y + held.h));
            if (!fits) {
                wholeOnly_.insert(q.sprite->file);
                scaled_->forget(q.sprite->file);
                tex = scaled_->sourceTexture(q.sprite->file);
                if (!tex) return true;
                px = shown;
            }
        }
        const bool sane = px.w > 0 && px.h > 0 && px.w <= 4 * std::max(outW, 1) && px.h <= 4 * std::max(outH, 1);
        // In a window, a copy larger than the screen (a loading screen's picture made
        // for the widest shapes) is made only as far as it is seen.
        ScaledTextureCache::Part part{0, 0, px.w, px.h};
        if (keepsDrawnSize() && flip == SDL_FLIP_NONE) {
            const int left = std::max(px.x, 0), top = std::max(px.y, 0);
            const int right = std::min(px.x + px.w, outW), bottom = std::min(px.y + px.h, outH);
            if (right > left && bottom > top) part = {left - px.x, top - px.y, right - left, bottom - top};
        }
        // Small mirrored copies are kept mirrored; larger ones are mirrored as they are
        // drawn rather than held twice.
        const int mirror = flip != SDL_FLIP_NONE && sane &&
                                   static_cast<long long>(px.w) * px.h <= static_cast<long long>(outW) * outH / 4
                               ? flip
                               : 0;
        bool opaque = false;
        if (SDL_Texture* pre = sane ? scaled_->getPart(q.sprite->file, px.w, px.h, part, opaque, mirror) : nullptr) {
            const bool solid = opaque && c.a == 255;
            const ScaledTextureCache::Part held = scaled_->partOf(q.sprite->file, px.w, px.h, mirror);
            const bool wide = solid && flip == SDL_FLIP_NONE && shown.x <= 0 && shown.x + shown.w >= outW;
            if (wide && shown.y <= 0 && shown.y + shown.h >= outH) {
                clearPending_ = false; // every pixel is written over
                coveredRows_.clear();
                if (keepsDrawnSize()) scaled_->drawnOverEverything(q.sprite->file);
            } else if (clearPending_ && wide) {
                coverRows(shown.y, shown.y + shown.h, outH); // cleared later, only where it is still bare
            } else {
                clearNow();
            }
            const SDL_Rect to{px.x + held.x, px.y + held.y, held.w, held.h};
            const bool direct = !solid && (flip == SDL_FLIP_NONE || mirror) && c.r == 255 && c.g == 255 && c.b == 255 &&
                                c.a == 255 && blendInto(pre, to);
            SDL_SetTextureBlendMode(pre, opaque && c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
            SDL_SetTextureColorMod(pre, c.r, c.g, c.b);
            SDL_SetTextureAlphaMod(pre, c.a);
            const int done = direct ? 0
                             : flip == SDL_FLIP_NONE || mirror
                                 ? SDL_RenderCopy(renderer_, pre, nullptr, &to)
                                 : SDL_RenderCopyEx(renderer_, pre, nullptr, &px, 0.0, nullptr,
                                                    static_cast<SDL_RendererFlip>(flip));
            if (repeatEdges && shown.h > px.h) {
                const SDL_Rect last{0, ownH - 1, ownW, 1}, below{px.x, px.y + ownH, ownW, 1};
                SDL_RenderCopy(renderer_, pre, &last, &below);
            }
            if (repeatEdges && shown.w > px.w) {
                const SDL_Rect last{ownW - 1, 0, 1, std::min(ownH, shown.h)}, beside{px.x + ownW, px.y, 1, last.h};
                SDL_RenderCopy(renderer_, pre, &last, &beside);
            }
            if (done == 0) ++quads_;
            return true;
        }
    }
    clearNow();
    SDL_SetTextureColorMod(tex, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(tex, c.a);
    if (SDL_RenderCopyExF(renderer_, tex, nullptr, &dst, 0.0, nullptr, static_cast<SDL_RendererFlip>(flip)) == 0)
        ++quads_;
    SDL_SetTextureColorMod(tex, 255, 255, 255);
    SDL_SetTextureAlphaMod(tex, 255);
    return true;
}

bool SdlRenderDevice::blendInto(SDL_Texture* tex, const SDL_Rect& to) {
    if (!frame_) return false;
    SDL_Rect seen{};
    const SDL_Rect all{0, 0, frame_->w, frame_->h};
    if (!SDL_IntersectRect(&to, &all, &seen)) return true; // nothing of it is in the frame
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(tex, nullptr, &pixels, &pitch) != 0) return false;
    SDL_RenderFlush(renderer_); // what was queued before lies beneath
    if (SDL_MUSTLOCK(frame_)) SDL_LockSurface(frame_);
    const auto* from = reinterpret_cast<const std::uint32_t*>(static_cast<const Uint8*>(pixels) +
                                                              static_cast<ptrdiff_t>(seen.y - to.y) * pitch) +
                       (seen.x - to.x);
    auto* into = reinterpret_cast<std::uint32_t*>(static_cast<Uint8*>(frame_->pixels) +
                                                  static_cast<ptrdiff_t>(seen.y) * frame_->pitch) +
                 seen.x;
    blendOver(from, pitch, into, frame_->pitch, seen.w, seen.h);
    if (SDL_MUSTLOCK(frame_)) SDL_UnlockSurface(frame_);
    SDL_UnlockTexture(tex);
    return true;
}

void SdlRenderDevice::drawText(const DrawText& t) {
    clearNow();
    text_->draw(t);
}

void SdlRenderDevice::endFrame() {
    clearNow();
    SDL_RenderFlush(renderer_);
    if (sceneBegan_) {
        sceneBegan_ = false;
        releaseOldArt();
        if (keepsDrawnSize()) scaled_->releaseOld();
#ifdef __GLIBC__
        if (keepArt_) malloc_trim(0); // what the scenes before held goes back to the system
#endif
    }
    if (scaled_) scaled_->endFrame();
}

} // namespace ld
