// Pre-scaled copies of images for the software renderer. Scaling an image while blitting
// is the slowest thing a software renderer does; most sprites are drawn at the same size
// frame after frame (backgrounds above all), so each image is scaled once per size and
// then copied unscaled. Opaque images are copied without blending.
//
// Sources. Each file's decoded image is the source of its copies. Either the full-size
// image (adopt: as decoded for the sprite's texture), or, where images are kept at the
// size they are drawn (adoptAtDrawnSize), an image already shrunk to that size, kept as a
// texture that is itself the copy of its own size, so an image drawn at the size it was
// made for costs its pixels once. A source that has gone is made again by the loader (if
// one is set) or decoded from the file.
//
// Scenes. beginScene() and releaseOld() let a new scene give back what only the scenes
// before it used: a source or copy neither used since the scene began nor kept for it
// (keepForNextScene) goes. Apart from that, the least used copies and sources go once
// the cache holds more than its budget.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <unordered_set>
#include <vector>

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
    // Where a copy is only partly seen (a picture larger than the screen), just that
    // part of it: the texture holds the part's pixels only. A copy whose part changes
    // (it moves) is made whole from then on.
    struct Part {
        int x = 0, y = 0, w = 0, h = 0;
        bool operator==(const Part&) const = default;
    };
    // `mirror` (SDL_RendererFlip bits) asks for the copy mirrored, kept whole, so that
    // a fish swimming left is copied like one swimming right: the software renderer
    // mirrors an image into a new surface at every draw.
    SDL_Texture* getPart(const std::string& file, int w, int h, Part part, bool& opaque, int mirror = 0);
    // What a loader made: its scale of the file's size and, where it kept only a part of
    // the picture (what the screen can show of it), the whole picture's size at that scale
    // and where the part lies in it (fullW 0: all of it).
    struct Made {
        float scale = 1;
        int fullW = 0, fullH = 0;
        Part part;
    };

    // The part of the w x h copy of `file` its texture holds (all of it when there is
    // no copy).
    Part partOf(const std::string& file, int w, int h, int mirror = 0) const;
    // Takes the image of `file` already decoded (ARGB8888) as the source of its copies,
    // so that the file is not decoded again; the cache frees it.
    void adopt(const std::string& file, SDL_Surface* argb);
    // The same for an image (ARGB8888) shrunk to `scale` of its file's size, which is
    // turned into the texture of its own size (the surface is freed). False when no
    // texture can be made.
    bool adoptAtDrawnSize(const std::string& file, SDL_Surface* argb, float scale);
    // A texture (ARGB8888, streaming) made elsewhere at `scale` of the file's size, taken
    // as the file's source, for the scene showing.
    void adoptMade(const std::string& file, SDL_Texture* tex, int w, int h, const Made& made, bool opaque) {
        keep(file, tex, w, h, made, opaque);
    }
    // Whether the file's source holds only a part of its picture: it is drawn only at its
    // own size (sourceSize), where the part holds all that shows.
    bool sourceIsPart(const std::string& file) const {
        auto it = sources_.find(file);
        return it != sources_.end() && !(it->second.part == Part{0, 0, it->second.fullW, it->second.fullH});
    }
    // Gives the file's source and copies back unless they were used in the last
    // `frames` frames.
    void giveBack(const std::string& file, std::uint64_t frames);
    // The scale of the file's source (1 for a full-size one), or a negative number when
    // there is none.
    float sourceScale(const std::string& file) const;
    // The size of a source kept at its drawn size, of its whole picture where it holds a
    // part (false for others and for none).
    bool sourceSize(const std::string& file, int& w, int& h) const {
        auto it = sources_.find(file);
        if (it == sources_.end() || !it->second.texture) return false;
        w = it->second.fullW, h = it->second.fullH;
        return true;
    }
    // The texture of a source adopted at its drawn size (null for others); marks it used.
    SDL_Texture* sourceTexture(const std::string& file);
    // Forgets the file's source and copies (to make them again larger).
    void forget(const std::string& file);
    // Where a loader puts the picture it makes: room for w x h ARGB8888 pixels, `pitch`
    // bytes a row, in the texture that will be kept (null when there is none). Asked
    // for once.
    using PixelsFor = std::function<std::uint32_t*(int w, int h, int& pitch)>;
    // Makes a source again when it has gone, shrunk to the scale it reports, written
    // straight into the kept texture: a large picture is never held twice. False when
    // it cannot (then the file is decoded at full size).
    std::function<bool(const std::string& file, Made& made, const PixelsFor& into)> loader;

    void beginScene();
    // Keeps the file's source and copies for the scene that begins next.
    void keepForNextScene(const std::string& file);
    // The next scene's art is about to be kept: what is hidden from now on goes
    // (drawnOverEverything), before the first of it is made.
    void expectNextScene() { keepingForNext_ = true; }
    // Gives back what neither the current scene nor the next one has used or kept.
    void releaseOld();
    // The file's copy just drawn covers the whole frame: what was drawn before it in this
    // frame is not seen. While the next scene's art is being kept (a loading screen over
    // the scene before), a source unseen for kUnseenFrames is given back early, and its
    // file is not drawn again until the next scene begins (hidden()).
    void drawnOverEverything(const std::string& file);
    bool hidden(const std::string& file) const { return hidden_.count(file) > 0; }
    static constexpr std::uint64_t kUnseenFrames = 10;

    // Copies not used for this many frames go (0: they stay until the cache holds too
    // much), and a file keeps at most kCopiesPerFile of them, the least used going first:
    // a picture that pulses leaves a copy of every size it passes through.
    std::uint64_t maxIdleFrames = 0;
    static constexpr int kCopiesPerFile = 4;
    // A source kept at its drawn size that has given a copy larger than the screen (seen
    // only in part: a backdrop or a loading picture drawn a little larger than its file)
    // goes once that part is made: the copy is what is drawn. It is made again from the
    // file should another copy be needed.
    bool givesUpSourcesOfParts = false;
    // A copy of the file that is kept (null for none), marked used: something to draw
    // where the file's source has gone.
    SDL_Texture* anyCopy(const std::string& file);
    // Forgets what has not been used for a while once the cache holds too much, and
    // copies idle for longer than maxIdleFrames.
    void endFrame();
    size_t bytes() const { return bytes_; }

private:
    struct Source {
        SDL_Surface* surface = nullptr; // full size, or
        SDL_Texture* texture = nullptr; // at its drawn size
        int w = 0, h = 0;
        int fullW = 0, fullH = 0; // of the whole picture, where the texture holds `part` of it
        Part part;
        float scale = 1;
        bool opaque = false;
        std::uint64_t lastUse = 0;
        std::uint64_t lastSeen = 0;
        std::uint64_t scene = 0;
        size_t bytes = 0;
    };
    struct Entry {
        SDL_Texture* texture = nullptr;
        bool opaque = false;
        std::uint64_t lastUse = 0;
        std::uint64_t scene = 0;
        size_t bytes = 0;
        Part part;
    };
    Source* source(const std::string& file);
    Source* made(const std::string& file);
    void keep(const std::string& file, SDL_Texture* tex, int w, int h, const Made& made, bool opaque);
    void drop(std::unordered_map<std::string, Source>::iterator it);

    // Copies are looked up at every draw: by a view of the file's name, with no copy of
    // it made.
    struct Key {
        std::string file;
        int w = 0, h = 0, mirror = 0;
    };
    struct KeyView {
        std::string_view file;
        int w = 0, h = 0, mirror = 0;
        KeyView(std::string_view f, int width, int height, int m) : file(f), w(width), h(height), mirror(m) {}
        KeyView(const Key& k) : file(k.file), w(k.w), h(k.h), mirror(k.mirror) {}
    };
    struct KeyLess {
        using is_transparent = void;
        bool operator()(KeyView a, KeyView b) const {
            return std::tie(a.file, a.w, a.h, a.mirror) < std::tie(b.file, b.w, b.h, b.mirror);
        }
    };
    using Entries = std::map<Key, Entry, KeyLess>;
    Entries::iterator firstOf(const std::string& file) { return entries_.lower_bound(KeyView(file, 0, 0, 0)); }
    void dropEntry(Entries::iterator it);

    SDL_Renderer* renderer_;
    std::unordered_map<std::string, Source> sources_;
    Entries entries_;
    std::uint64_t frame_ = 0;
    std::uint64_t scene_ = 0;
    bool keepingForNext_ = false;
    std::vector<Source*> seen_; // drawn this frame and not covered since
    std::unordered_set<std::string> hidden_;
    size_t bytes_ = 0;
    static constexpr size_t kMaxBytes = size_t{160} << 20;
};

} // namespace ld
