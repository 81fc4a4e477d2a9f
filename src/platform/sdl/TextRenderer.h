// Text labels drawn with SDL_ttf. Each label becomes one white texture (lines laid out
// by layoutText, letters the main font cannot draw taken from the fallback font), tinted with
// the label's colour at draw time so that fading text reuses its texture.
// Textures are kept in a small least-recently-used cache keyed by text, pixel size,
// alignment and wrap width.
//
// Placement in the box: lines aligned left, centred or right as asked; the block of
// lines centred vertically. Text wider than an unwrapped box runs over its sides.
#pragma once

#include "core/RenderDevice.h"

#include <list>
#include <memory>
#include <string>
#include <unordered_map>

struct SDL_Renderer;
struct SDL_Texture;
typedef struct _TTF_Font TTF_Font;

namespace ld {

class TextRenderer {
public:
    static constexpr size_t kCacheSize = 128;

    // The renderer must outlive this object.
    explicit TextRenderer(SDL_Renderer* renderer);
    ~TextRenderer();
    TextRenderer(const TextRenderer&) = delete;
    TextRenderer& operator=(const TextRenderer&) = delete;

    // Font files to use instead of the usual choice (the game's font from the engine's
    // resources, else Comic Neue, else DejaVu Sans as installed by the system); an empty
    // fallback keeps the usual fallback. Takes effect for the next label drawn.
    void setFontFiles(std::string mainFile, std::string fallbackFile = {});
    // True once a font is open (after the first draw).
    bool hasFont() const { return main_ != nullptr; }
    const std::string& mainFontFile() const { return mainFile_; }

    void draw(const DrawText& t);
    size_t cachedTextures() const { return lru_.size(); }

private:
    struct TextureDeleter {
        void operator()(SDL_Texture* t) const;
    };
    struct Entry {
        std::string key;
        std::unique_ptr<SDL_Texture, TextureDeleter> texture;
        int width = 0, height = 0;
    };
    void openFonts();
    bool mainDraws(char32_t cp);
    void closeFonts();
    Entry* lookup(const DrawText& t, int pixelSize, int wrapWidth);
    std::unique_ptr<SDL_Texture, TextureDeleter> render(const DrawText& t, int pixelSize, int wrapWidth, int& w,
                                                        int& h);

    SDL_Renderer* renderer_;
    bool ttfInit_ = false;
    bool triedFonts_ = false;
    std::string mainFile_, fallbackFile_;
    std::string wantedMain_, wantedFallback_;
    TTF_Font* main_ = nullptr;
    TTF_Font* fallback_ = nullptr;
    std::unordered_map<char32_t, bool> mainDraws_; // for letters outside the font's table
    std::list<Entry> lru_; // most recently used first
    std::unordered_map<std::string, std::list<Entry>::iterator> index_;
};

} // namespace ld
