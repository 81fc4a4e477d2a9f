// Resources loaded by path: object templates (registered by the scene-data code),
// sprites and audio clips (files of the built asset folder, listed in its index.json).
// A path that names nothing gives nullptr, never a crash.
#pragma once

#include "core/Math.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace ld {

class GameObject;

struct Sprite {
    std::string name;           // the last piece of its path ("hidden_7")
    std::string file;           // absolute file path; empty for sprites made in code
    // PNG or JPEG bytes (a downloaded image), decoded on first draw; used when there is no
    // file. A sprite with neither is drawn as a plain rectangle of its colour.
    std::shared_ptr<const std::vector<std::uint8_t>> encoded;
    int width = 0, height = 0;  // pixels
    float pixelsPerUnit = 100;
    Vec2 pivot{0.5f, 0.5f};     // 0..1 of the image, from the bottom-left
    Vec2 worldSize() const { return {width / pixelsPerUnit, height / pixelsPerUnit}; }
    // Backend drawing data (a texture), created on first draw.
    mutable std::shared_ptr<void> texture;
};

struct AudioClip {
    std::string name;
    std::string file;     // absolute file path; empty for clips made in code
    float length = 0;     // seconds
    bool spoken = false;  // a voice line (the music makes room for it)
};

class Resources {
public:
    Resources();
    ~Resources();

    // Reads <folder>/index.json. Returns false (and logs) when it is missing or broken.
    bool loadIndex(const std::string& folder);
    const std::string& assetFolder() const { return folder_; }
    // The font file for text labels; empty when there is none.
    std::string fontFile() const { return font_; }

    using TemplateBuilder = std::function<void(GameObject& root)>;
    // The builder fills a fresh, never-live root object the first time the path is loaded.
    void registerTemplate(const std::string& path, TemplateBuilder builder);
    GameObject* loadTemplate(const std::string& path);

    std::shared_ptr<Sprite> loadSprite(const std::string& path);
    std::shared_ptr<AudioClip> loadClip(const std::string& path);
    // Resources made in code (tests, generated art).
    void addSprite(const std::string& path, std::shared_ptr<Sprite> sprite);
    void addClip(const std::string& path, std::shared_ptr<AudioClip> clip);
    // Forgets the built templates (they are rebuilt on the next load).
    void clearTemplates();

private:
    std::string folder_;
    std::string font_;
    std::map<std::string, std::shared_ptr<Sprite>> sprites_;
    std::map<std::string, std::shared_ptr<AudioClip>> clips_;
    std::map<std::string, TemplateBuilder> builders_;
    std::map<std::string, std::shared_ptr<GameObject>> templates_;
};

// Short accessors.
GameObject* loadTemplate(const std::string& path);
std::shared_ptr<Sprite> loadSprite(const std::string& path);
std::shared_ptr<AudioClip> loadClip(const std::string& path);

} // namespace ld
