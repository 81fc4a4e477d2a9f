// Resources loaded by path: object templates (registered by the scene-data code),
// sprites and audio clips (files of the built asset folder, listed in its index.json),
// and the texts the screens show, by id.
// A path that names nothing gives nullptr, never a crash.
//
// The language: a clip path stays the same in every language ("Sounds_Intro/map1_0");
// the index may give a spoken clip a file per language, and loadClip hands out the one
// of the chosen language, else the English one. Texts are looked up the same way.
#pragma once

#include "core/Math.h"
#include "core/TextTable.h"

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
    // Where a view no wider than `narrowView` world units can show the picture at all, in
    // its own pixels from the top-left (w 0: anywhere). A device keeping pictures at their
    // drawn size may keep only that part while its screen is so narrow. For pictures wider
    // than most screens: a level's bands, whose sides show only on screens wider than the
    // level.
    struct SeenPart {
        int x = 0, y = 0, w = 0, h = 0;
        float narrowView = 0;
    };
    SeenPart seen;
    // Where every pixel of the picture is fully opaque, in its own pixels from the top-left
    // (w 0: not known). Drawn untinted and upright, it hides what lies under that part, so
    // that need not be drawn: a cave's room over the bands' sides.
    struct SolidPart {
        int x = 0, y = 0, w = 0, h = 0;
    };
    SolidPart solid;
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

    // The language of the clips and texts handed out from now on ("en", "tr"). English is
    // the base: what a language lacks is taken from it.
    void setLanguage(const std::string& language);
    const std::string& language() const { return language_; }
    // The text `id` in the chosen language, else in English, else the id itself (so a
    // missing text shows on screen instead of leaving a blank).
    std::string text(const std::string& id) const;
    // The texts of one language (an empty table for a language the index has none of).
    const TextTable& texts(const std::string& language) const;
    // The languages that have a file of their own for the clip, besides English.
    std::vector<std::string> clipLanguages(const std::string& path) const;

    using TemplateBuilder = std::function<void(GameObject& root)>;
    // The builder fills a fresh, never-live root object the first time the path is loaded.
    void registerTemplate(const std::string& path, TemplateBuilder builder);
    GameObject* loadTemplate(const std::string& path);

    std::shared_ptr<Sprite> loadSprite(const std::string& path);
    std::shared_ptr<AudioClip> loadClip(const std::string& path);
    // Resources made in code (tests, generated art).
    void addSprite(const std::string& path, std::shared_ptr<Sprite> sprite);
    void addClip(const std::string& path, std::shared_ptr<AudioClip> clip);
    void addClip(const std::string& path, const std::string& language, std::shared_ptr<AudioClip> clip);
    void addText(const std::string& language, const std::string& id, const std::string& written);
    // Forgets the built templates (they are rebuilt on the next load).
    void clearTemplates();

private:
    std::string folder_;
    std::string font_;
    std::map<std::string, std::shared_ptr<Sprite>> sprites_;
    std::map<std::string, std::shared_ptr<AudioClip>> clips_;
    // language -> path -> the clip spoken in that language
    std::map<std::string, std::map<std::string, std::shared_ptr<AudioClip>>> languageClips_;
    std::map<std::string, TextTable> texts_;
    std::string language_ = "en";
    mutable std::map<std::string, bool> missingTextLogged_;
    std::map<std::string, TemplateBuilder> builders_;
    std::map<std::string, std::shared_ptr<GameObject>> templates_;
};

// Short accessors.
GameObject* loadTemplate(const std::string& path);
std::shared_ptr<Sprite> loadSprite(const std::string& path);
std::shared_ptr<AudioClip> loadClip(const std::string& path);
// The text a screen shows for `id`, in the chosen language.
std::string uiText(const std::string& id);

} // namespace ld
