#include "platform/sdl/SdlRenderDevice.h"

#include "core/Log.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <climits>
#include <cmath>

namespace ld {

namespace {

// What Sprite::texture holds: a texture of one device's renderer.
struct SpriteTexture {
    SDL_Texture* texture = nullptr;
    const int* token = nullptr;  // the device's token, compared while it is alive
    std::weak_ptr<int> alive;
    SpriteTexture() = default;
    SpriteTexture(const SpriteTexture&) = delete;
    SpriteTexture& operator=(const SpriteTexture&) = delete;
    ~SpriteTexture() {
        if (texture && !alive.expired()) SDL_DestroyTexture(texture);
    }
};

Uint8 channel(float v) { return static_cast<Uint8>(std::lround(clamp01(v) * 255.0f)); }

} // namespace

SdlRenderDevice::SdlRenderDevice(SDL_Renderer* renderer)
    : renderer_(renderer), text_(std::make_unique<TextRenderer>(renderer)) {
    SDL_RendererInfo info{};
    if (renderer_ && SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE))
        scaled_ = std::make_unique<ScaledTextureCache>(renderer_);
}

SdlRenderDevice::~SdlRenderDevice() {
    text_.reset();
    scaled_.reset();
    alive_.reset();
    if (renderer_) SDL_DestroyRenderer(renderer_);
}

void SdlRenderDevice::beginFrame(int, int, Color clear) {
    quads_ = 0;
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, channel(clear.r), channel(clear.g), channel(clear.b), channel(clear.a));
    SDL_RenderClear(renderer_);
}

SDL_Texture* SdlRenderDevice::textureFor(const Sprite& sprite) {
    if (sprite.texture) {
        auto* st = static_cast<SpriteTexture*>(sprite.texture.get());
        if (!st->alive.expired() && st->token == alive_.get()) return st->texture;
    }
    SDL_Texture* tex = nullptr;
    if (!sprite.file.empty()) {
        if (failed_.count(sprite.file)) return nullptr;
        if (scaled_) {
            // Decoded once: the texture and the scaled copies both come from this image.
            SDL_Surface* loaded = IMG_Load(sprite.file.c_str());
            SDL_Surface* argb = loaded ? SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0) : nullptr;
            if (loaded) SDL_FreeSurface(loaded);
            tex = argb ? SDL_CreateTextureFromSurface(renderer_, argb) : nullptr;
            if (tex) scaled_->adopt(sprite.file, argb);
            else if (argb) SDL_FreeSurface(argb);
        } else {
            tex = IMG_LoadTexture(renderer_, sprite.file.c_str());
        }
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
    auto st = std::make_shared<SpriteTexture>();
    st->texture = tex;
    st->token = alive_.get();
    st->alive = alive_;
    sprite.texture = st;
    return tex;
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
        tex = textureFor(*q.sprite);
        if (!tex) return;
    }
    const SDL_Color c{channel(q.color.r), channel(q.color.g), channel(q.color.b), channel(q.color.a)};
    if (drawAxisAligned(q, tex)) return;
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
        const SDL_Rect px{static_cast<int>(std::lround(dst.x)), static_cast<int>(std::lround(dst.y)),
                          static_cast<int>(std::lround(dst.x + dst.w)) - static_cast<int>(std::lround(dst.x)),
                          static_cast<int>(std::lround(dst.y + dst.h)) - static_cast<int>(std::lround(dst.y))};
        int outW = 0, outH = 0;
        SDL_GetRendererOutputSize(renderer_, &outW, &outH);
        const bool sane = px.w > 0 && px.h > 0 && px.w <= 4 * std::max(outW, 1) && px.h <= 4 * std::max(outH, 1);
        bool opaque = false;
        if (SDL_Texture* pre = sane ? scaled_->get(q.sprite->file, px.w, px.h, opaque) : nullptr) {
            SDL_SetTextureBlendMode(pre, opaque && c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
            SDL_SetTextureColorMod(pre, c.r, c.g, c.b);
            SDL_SetTextureAlphaMod(pre, c.a);
            const int done = flip == SDL_FLIP_NONE
                                 ? SDL_RenderCopy(renderer_, pre, nullptr, &px)
                                 : SDL_RenderCopyEx(renderer_, pre, nullptr, &px, 0.0, nullptr,
                                                    static_cast<SDL_RendererFlip>(flip));
            if (done == 0) ++quads_;
            return true;
        }
    }
    SDL_SetTextureColorMod(tex, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(tex, c.a);
    if (SDL_RenderCopyExF(renderer_, tex, nullptr, &dst, 0.0, nullptr, static_cast<SDL_RendererFlip>(flip)) == 0)
        ++quads_;
    SDL_SetTextureColorMod(tex, 255, 255, 255);
    SDL_SetTextureAlphaMod(tex, 255);
    return true;
}

void SdlRenderDevice::drawText(const DrawText& t) { text_->draw(t); }

void SdlRenderDevice::endFrame() {
    SDL_RenderFlush(renderer_);
    if (scaled_) scaled_->endFrame();
}

} // namespace ld
