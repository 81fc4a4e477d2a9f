// The render device over an SDL_Renderer: a window's accelerated renderer or a software
// renderer on an offscreen surface; the drawing code is the same for both.
//
// Quads are two textured triangles with the quad's colour on every vertex (the tint and
// its alpha, blended over what is below). A sprite's image is loaded from Sprite::file on
// its first draw with linear filtering and kept in Sprite::texture; a sprite made in code
// (no file) and a null sprite draw a solid rectangle in the quad's colour. A sprite of
// downloaded bytes (Sprite::encoded) is decoded from memory the same way on its first
// draw. An image that cannot be loaded or decoded is logged once and draws nothing.
#pragma once

#include "core/RenderDevice.h"
#include "core/Resources.h"
#include "platform/sdl/ScaledTextureCache.h"
#include "platform/sdl/TextRenderer.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

struct SDL_Rect;
struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace ld {

struct SpriteTexture;

class SdlRenderDevice : public RenderDevice {
public:
    // Takes ownership of the renderer (destroyed with the device). Anything the renderer
    // draws onto (window, surface) must outlive the device.
    // keepArtAtDrawnSize: images from files are kept at the size they are drawn (see
    // setArtScale) and what only earlier scenes drew is given back (see beginScene); for
    // windows. Without it every image is kept at its full size, as screenshots want.
    explicit SdlRenderDevice(SDL_Renderer* renderer, bool keepArtAtDrawnSize = false);
    ~SdlRenderDevice() override;
    SdlRenderDevice(const SdlRenderDevice&) = delete;
    SdlRenderDevice& operator=(const SdlRenderDevice&) = delete;

    void beginFrame(int width, int height, Color clear) override;
    void drawQuad(const DrawQuad& q) override;
    void drawText(const DrawText& t) override;
    // Sends every queued drawing command to the target (the frame is complete after it).
    void endFrame() override;
    // Where art is kept at its drawn size, images from files are shrunk to this scale
    // (never enlarged) from the file's full size with an area filter, and made again from
    // the file only once the window has grown past the scale they were made for. The
    // software renderer keeps them as the sources of its scaled copies (ScaledTextureCache).
    void setArtScale(float pixelsPerUnit) override { artScale_ = pixelsPerUnit; }
    bool prepare(const Sprite& sprite, bool make) override;
    // Where art is kept at its drawn size: once a new scene's first frame is drawn, the
    // images from files that only the scenes before it drew are given back; they are made
    // again if they are drawn later.
    void beginScene() override;
    void nextSceneExpected() override;
    // Where art is kept at its drawn size, a PNG is decoded a few rows at a time into the
    // image it will be kept as; elsewhere it is made at once.
    bool prepareInSteps(const Sprite& sprite, double seconds) override;
    void giveBack(const Sprite& sprite) override;
    static constexpr std::uint64_t kGiveBackAfterFrames = 30;

    SDL_Renderer* sdlRenderer() const { return renderer_; }
    // The surface a software renderer made for an offscreen frame draws into, so that
    // pictures can be blended into it directly (see PixelBlend).
    void drawsInto(SDL_Surface* offscreen) { offscreen_ = offscreen; }
    TextRenderer& text() { return *text_; }
    // Quads handed to the renderer since the last beginFrame (culled ones not counted).
    int quadsThisFrame() const { return quads_; }
    // Bytes of pictures and copies kept by a software renderer.
    size_t keptBytes() const { return scaled_ ? scaled_->bytes() : 0; }
    // Whether only the part of the sprite's picture a narrow screen shows is kept.
    bool keepsOnlyPart(const Sprite& sprite) const { return scaled_ && scaled_->sourceIsPart(sprite.file); }

private:
    SDL_Texture* textureFor(const Sprite& sprite);
    SDL_Texture* decode(const Sprite& sprite);
    bool drawAxisAligned(const DrawQuad& q, SDL_Texture* tex);
    float wantedScale(float pixelsPerUnit) const;
    // Whether a picture made at madeScale of its file's size is made again larger for
    // the window it is now drawn in (it grew).
    bool madeTooSmall(float madeScale, float pixelsPerUnit) const;
    bool keepsDrawnSize() const { return keepArt_ && scaled_; }
    SDL_Surface* loadAtDrawnSize(const std::string& file, float pixelsPerUnit, float& scale);
    // Where made.fullW is not negative on the way in, only what the screen can show of the
    // picture may be made (seenPart); made says what was.
    bool decodeAtDrawnSize(const std::string& file, float pixelsPerUnit, ScaledTextureCache::Made& made,
                           const ScaledTextureCache::PixelsFor& into);
    // The part of a picture of fileW x fileH pixels, kept at w x h, that a screen as narrow
    // as this one can show (Sprite::seen); all of it where that is not known.
    ScaledTextureCache::Part seenPart(const std::string& file, int fileW, int fileH, int w, int h) const;
    void rememberSeen(const Sprite& sprite);
    SDL_Texture* keptTexture(const Sprite& sprite);
    void releaseOldArt();
    struct Making;
    // Goes on with the picture being made for `file` for about `seconds` (all of it when
    // negative); true once it is kept.
    bool goOnMaking(const std::string& file, double seconds);
    void stopMaking();
    void clearNow();
    // Notes rows [top, bottom) as covered by an opaque picture drawn before the frame was
    // cleared; once every row is, no clearing is needed at all.
    void coverRows(int top, int bottom, int height);
    // Blends a copy into the frame's pixels itself; false where it cannot (then SDL does).
    bool blendInto(SDL_Texture* tex, const SDL_Rect& to);

    SDL_Renderer* renderer_;
    // Sprite textures made here refer to this token; once it is gone (with the renderer,
    // which frees them itself) they are not destroyed a second time.
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
    std::unique_ptr<TextRenderer> text_; // its textures go before the renderer
    std::unique_ptr<ScaledTextureCache> scaled_; // software renderers only; before the renderer too
    std::unordered_set<std::string> failed_;
    int quads_ = 0;
    Color clear_{};
    bool clearPending_ = false;
    std::vector<std::pair<int, int>> coveredRows_;
    SDL_Surface* offscreen_ = nullptr;
    SDL_Surface* frame_ = nullptr; // this frame's pixels, where pictures can be blended directly
    bool keepArt_ = false;
    float artScale_ = 0;
    std::unordered_map<std::string, float> ppuOf_; // of the files kept at their drawn size
    std::uint64_t scene_ = 0;
    bool sceneBegan_ = false;
    std::vector<std::weak_ptr<SpriteTexture>> made_; // that may be given back
    std::unordered_map<std::string, std::unique_ptr<Making>> making_; // made a part at a time
    std::unordered_map<std::string, Sprite::SeenPart> seenOf_;        // of the files that say
    std::unordered_set<std::string> wholeOnly_; // drawn where their part did not reach: kept whole
};

} // namespace ld
