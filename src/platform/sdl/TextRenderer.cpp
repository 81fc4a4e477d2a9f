/*
 * Draws text labels through a cache of white textures. draw() opens the fonts on first use,
 * settles the pixel size and wrap width, and asks lookup() for a texture; on a miss, render()
 * respells the text, lays it out with measures from the open fonts, merges the glyph runs into one
 * surface and uploads it. Tint, alpha and box position are applied at each draw and stay out of
 * the cache key. Both font handles are shared by labels of all sizes, so their size must not
 * change between measuring and drawing one label.
 */
#include "platform/sdl/TextRenderer.h"

#include "core/Engine.h"
#include "core/Log.h"
#include "platform/sdl/TextLayout.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>

namespace ld {

namespace {

// Where Debian puts the game's font and the fallback; the first that exists is used.
const char* const kMainFonts[] = {
    "/usr/share/fonts/truetype/comic-neue/ComicNeue-Bold.ttf",
    "/usr/share/fonts/opentype/comic-neue/ComicNeue-Bold.otf",
    "/usr/share/fonts/truetype/comic-neue/ComicNeue-Regular.ttf",
    "/usr/share/fonts/opentype/comic-neue/ComicNeue-Regular.otf",
};
const char* const kFallbackFonts[] = {
    "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
};

constexpr int kOpenSize = 32;     // fonts are resized per label
constexpr int kMaxPixelSize = 512;
constexpr int kMaxSurfaceSide = 8192;

bool fileExists(const std::string& p) {
    // With an error_code, a path that cannot be examined gives false instead of an exception.
    std::error_code ec;
    return !p.empty() && std::filesystem::is_regular_file(p, ec);
}

struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// Rounds rather than truncates, so 0.5 becomes 128.
Uint8 channel(float v) { return static_cast<Uint8>(std::lround(clamp01(v) * 255.0f)); }

// Adds the coverage of a white run onto the white label: the larger alpha wins, so
// touching letters of neighbouring runs never cut each other.
void addCoverage(SDL_Surface& dst, const SDL_Surface& src, int x0, int y0) {
    for (int y = 0; y < src.h; ++y) {
        const int dy = y0 + y;
        // Parts outside the label are skipped. A fallback font with a larger ascent than the main
        // one gives a negative y0 on the first line, and labels cut to kMaxSurfaceSide have runs
        // past the edge.
        if (dy < 0 || dy >= dst.h) continue;
        const auto* s = reinterpret_cast<const std::uint32_t*>(static_cast<const Uint8*>(src.pixels) + y * src.pitch);
        auto* d = reinterpret_cast<std::uint32_t*>(static_cast<Uint8*>(dst.pixels) + dy * dst.pitch);
        for (int x = 0; x < src.w; ++x) {
            const int dx = x0 + x;
            if (dx < 0 || dx >= dst.w) continue;
            // Both surfaces must be ARGB8888, with alpha in the top byte: 0x40 over 0x90 leaves
            // 0x90.
            const std::uint32_t a = std::max(s[x] >> 24, d[dx] >> 24);
            d[dx] = (a << 24) | 0x00FFFFFFu;
        }
    }
}

bool samePixels(SDL_Surface& a, SDL_Surface& b) {
    if (a.w != b.w || a.h != b.h || a.format->format != b.format->format) return false;
    if (SDL_LockSurface(&a) != 0) return false;
    if (SDL_LockSurface(&b) != 0) {
        SDL_UnlockSurface(&a);
        return false;
    }
    // Only the visible part of a row is compared, since the pitch may include padding with
    // arbitrary bytes.
    const size_t rowBytes = static_cast<size_t>(a.w) * a.format->BytesPerPixel;
    bool same = true;
    for (int y = 0; y < a.h && same; ++y)
        same = std::memcmp(static_cast<const Uint8*>(a.pixels) + y * a.pitch,
                           static_cast<const Uint8*>(b.pixels) + y * b.pitch, rowBytes) == 0;
    SDL_UnlockSurface(&b);
    SDL_UnlockSurface(&a);
    return same;
}

} // namespace

void TextRenderer::TextureDeleter::operator()(SDL_Texture* t) const { SDL_DestroyTexture(t); }

TextRenderer::TextRenderer(SDL_Renderer* renderer) : renderer_(renderer) {}

TextRenderer::~TextRenderer() {
    lru_.clear();
    index_.clear();
    closeFonts();
}

void TextRenderer::setFontFiles(std::string mainFile, std::string fallbackFile) {
    wantedMain_ = std::move(mainFile);
    wantedFallback_ = std::move(fallbackFile);
    // The cache key does not name the font, so textures made with the old fonts would otherwise be
    // found again.
    lru_.clear();
    index_.clear();
    closeFonts();
    triedFonts_ = false;
}

void TextRenderer::closeFonts() {
    if (main_) TTF_CloseFont(main_);
    if (fallback_) TTF_CloseFont(fallback_);
    main_ = fallback_ = nullptr;
    // These answers belong to the font just closed and would be wrong for another one.
    mainDraws_.clear();
    mainFile_.clear();
    fallbackFile_.clear();
    // Comes after the fonts are closed, and only to match a TTF_Init that succeeded.
    if (ttfInit_) TTF_Quit();
    ttfInit_ = false;
}

void TextRenderer::openFonts() {
    // Set before anything can fail, so a missing font is not searched for at every draw;
    // setFontFiles resets it.
    triedFonts_ = true;
    if (TTF_Init() != 0) {
        debugLog(std::string("text: cannot start SDL_ttf: ") + TTF_GetError());
        return;
    }
    ttfInit_ = true;

    // Candidates in order of preference: the requested file, the engine's font, then the system
    // paths.
    std::vector<std::string> mains, fallbacks;
    if (!wantedMain_.empty()) mains.push_back(wantedMain_);
    if (auto* e = Engine::currentOrNull()) mains.push_back(e->resources().fontFile());
    mains.insert(mains.end(), std::begin(kMainFonts), std::end(kMainFonts));
    if (!wantedFallback_.empty()) fallbacks.push_back(wantedFallback_);
    fallbacks.insert(fallbacks.end(), std::begin(kFallbackFonts), std::end(kFallbackFonts));

    auto open = [](const std::vector<std::string>& files, std::string& chosen) -> TTF_Font* {
        for (const auto& f : files) {
            if (!fileExists(f)) continue;
            // A file that exists but cannot be opened as a font is passed over for the next one.
            if (TTF_Font* font = TTF_OpenFont(f.c_str(), kOpenSize)) {
                chosen = f;
                return font;
            }
        }
        return nullptr;
    };
    main_ = open(mains, mainFile_);
    fallback_ = open(fallbacks, fallbackFile_);
    // After this step a null main_ means there is no font at all, and fallback_ is either null or
    // a different file from main_. The other methods rely on this when they use main_ unchecked.
    if (!main_) {
        main_ = fallback_;
        mainFile_ = fallbackFile_;
        fallback_ = nullptr;
        fallbackFile_.clear();
    } else if (fallbackFile_ == mainFile_) {
        TTF_CloseFont(fallback_);
        fallback_ = nullptr;
        fallbackFile_.clear();
    }
    if (!main_) debugLog("text: no font found; labels are not drawn");
}

std::unique_ptr<SDL_Texture, TextRenderer::TextureDeleter> TextRenderer::render(const DrawText& t, int px,
                                                                                int wrapWidth, int& w, int& h) {
    TTF_Font* fonts[2] = {main_, fallback_};
    // Sized before layout, because the measure callback below uses the same handles.
    for (TTF_Font* f : fonts)
        if (f) TTF_SetFontSize(f, px);

    TextLayoutRules rules;
    rules.fontFor = [&](char32_t cp) {
        // The main font comes first, then the fallback if it has the glyph. A letter neither can
        // draw goes back to the main font, which shows its missing-glyph box.
        if (cp < 0x20 || !fallback_ || mainDraws(cp)) return 0;
        return TTF_GlyphIsProvided32(fallback_, static_cast<Uint32>(cp)) ? 1 : 0;
    };
    rules.measure = [&](int font, const std::string& utf8) {
        int mw = 0, mh = 0;
        if (TTF_SizeUTF8(fonts[font], utf8.c_str(), &mw, &mh) != 0) return 0.0f;
        return static_cast<float>(mw);
    };
    // Respelled before layout, so the widths measured are those of the text that is drawn.
    const std::string spelled = spellForFont(t.text, [&](char32_t cp) {
        return TTF_GlyphIsProvided32(main_, static_cast<Uint32>(cp)) != 0;
    });
    const auto lines = layoutText(spelled, static_cast<float>(wrapWidth), rules);

    float widest = 0;
    for (const auto& l : lines) widest = std::max(widest, l.width);
    const int lineSkip = std::max(1, TTF_FontLineSkip(main_));
    // Rounded up so that a fractional width loses no column; anything beyond the size limit is cut
    // off.
    w = std::min(kMaxSurfaceSide, static_cast<int>(std::ceil(widest)));
    h = std::min(kMaxSurfaceSide, lineSkip * static_cast<int>(lines.size()));
    if (w <= 0 || h <= 0) return nullptr;

    SurfacePtr label(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888));
    if (!label) return nullptr;
    // Transparent, yet white: linear filtering blends neighbouring pixels, and transparent black
    // would darken the edges of letters.
    SDL_FillRect(label.get(), nullptr, 0x00FFFFFFu);
    const int mainAscent = TTF_FontAscent(main_);
    const SDL_Color white{255, 255, 255, 255};
    for (size_t i = 0; i < lines.size(); ++i) {
        const auto& line = lines[i];
        float x = 0;
        // Lines are placed within the widest one, not within the box: a 60-pixel line in a
        // 100-pixel label starts at 20 when centred. draw() then places the whole label in the
        // box.
        if (t.align == DrawText::Align::center) x = (static_cast<float>(w) - line.width) * 0.5f;
        else if (t.align == DrawText::Align::right) x = static_cast<float>(w) - line.width;
        const int top = static_cast<int>(i) * lineSkip;
        for (const auto& run : line.runs) {
            TTF_Font* font = fonts[run.font];
            SurfacePtr glyphs(TTF_RenderUTF8_Blended(font, run.utf8.c_str(), white));
            int runW = 0, runH = 0;
            TTF_SizeUTF8(font, run.utf8.c_str(), &runW, &runH);
            if (glyphs) {
                if (glyphs->format->format != SDL_PIXELFORMAT_ARGB8888)
                    glyphs.reset(SDL_ConvertSurfaceFormat(glyphs.get(), SDL_PIXELFORMAT_ARGB8888, 0));
                if (glyphs && SDL_LockSurface(glyphs.get()) == 0) {
                    // The ascent difference puts both fonts on one baseline: with a main ascent of
                    // 30 and a fallback ascent of 34, the fallback run starts 4 pixels higher.
                    addCoverage(*label, *glyphs, static_cast<int>(std::lround(x)),
                                top + mainAscent - TTF_FontAscent(font));
                    SDL_UnlockSurface(glyphs.get());
                }
            }
            // Advances even if the run could not be rendered, so later runs keep the place layout
            // gave them.
            x += static_cast<float>(runW);
        }
    }

    std::unique_ptr<SDL_Texture, TextureDeleter> tex(SDL_CreateTextureFromSurface(renderer_, label.get()));
    if (tex) {
        SDL_SetTextureBlendMode(tex.get(), SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(tex.get(), SDL_ScaleModeLinear);
    }
    return tex;
}

bool TextRenderer::mainDraws(char32_t cp) {
    if (TTF_GlyphIsProvided32(main_, static_cast<Uint32>(cp))) return true;
    if (auto it = mainDraws_.find(cp); it != mainDraws_.end()) return it->second;
    // Not in the font's table, but the shaper may still build it from a letter and a
    // combining mark (Comic Neue draws İ as I + dot above): it is missing only if it comes
    // out as the font's missing-glyph box.
    const SDL_Color white{255, 255, 255, 255};
    SurfacePtr glyph(TTF_RenderUTF8_Blended(main_, encodeUtf8(std::u32string(1, cp)).c_str(), white));
    // U+10FFFD is a private-use code point that fonts hardly ever define, so rendering it yields
    // the box to compare with.
    SurfacePtr missing(TTF_RenderUTF8_Blended(main_, encodeUtf8(U"\U0010FFFD").c_str(), white));
    // If the box itself cannot be rendered, any glyph that came out counts as drawn.
    const bool draws = glyph && !(missing && samePixels(*glyph, *missing));
    // Kept per code point whatever the current size, as rendering two glyphs for each test is
    // slow.
    mainDraws_[cp] = draws;
    return draws;
}

TextRenderer::Entry* TextRenderer::lookup(const DrawText& t, int px, int wrapWidth) {
    // The text comes last, after the numeric fields, so a '|' inside it cannot make two different
    // labels share a key.
    std::string key = std::to_string(px) + '|' + std::to_string(wrapWidth) + '|' +
                      std::to_string(static_cast<int>(t.align)) + '|' + t.text;
    if (auto it = index_.find(key); it != index_.end()) {
        // splice moves the node without copying it, and the iterators held in index_ stay valid.
        lru_.splice(lru_.begin(), lru_, it->second);
        return &*it->second;
    }
    Entry e;
    e.key = key;
    e.texture = render(t, px, wrapWidth, e.width, e.height);
    // A label that gave no pixels is cached too, so it is not laid out every frame.
    lru_.push_front(std::move(e));
    index_[key] = lru_.begin();
    // The new entry is at the front, so trimming from the back cannot remove it. The returned
    // pointer holds until a later lookup evicts that entry or setFontFiles clears the cache.
    while (lru_.size() > kCacheSize) {
        index_.erase(lru_.back().key);
        lru_.pop_back();
    }
    return &lru_.front();
}

void TextRenderer::draw(const DrawText& t) {
    if (t.text.empty() || t.color.a <= 0) return;
    if (!triedFonts_) openFonts();
    if (!main_) return;
    const int px = std::clamp(static_cast<int>(std::lround(t.pixelSize)), 1, kMaxPixelSize);
    // 0 means no wrapping to layoutText; it also covers boxes narrower than a pixel. Dropping the
    // fraction keeps wrapped lines within the box.
    const int wrapWidth = t.wrap && t.size.x >= 1 ? static_cast<int>(t.size.x) : 0;
    Entry* e = lookup(t, px, wrapWidth);
    if (!e || !e->texture) return;

    // Set at each draw, because the texture still carries the tint of the label that used it last.
    SDL_SetTextureColorMod(e->texture.get(), channel(t.color.r), channel(t.color.g), channel(t.color.b));
    SDL_SetTextureAlphaMod(e->texture.get(), channel(t.color.a));
    const float w = static_cast<float>(e->width), h = static_cast<float>(e->height);
    float x = t.topLeft.x;
    // The offset turns negative for text wider than the box: 140 pixels centred in 100 start 20 to
    // the left and end 20 past the right side.
    if (t.align == DrawText::Align::center) x += (t.size.x - w) * 0.5f;
    else if (t.align == DrawText::Align::right) x += t.size.x - w;
    const float y = t.topLeft.y + (t.size.y - h) * 0.5f;
    // Whole-pixel positions keep linear filtering from blurring the letters.
    const SDL_FRect dst{std::round(x), std::round(y), w, h};
    SDL_RenderCopyF(renderer_, e->texture.get(), nullptr, &dst);
}

} // namespace ld
