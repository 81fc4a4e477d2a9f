/*
 * Keeps sprites, clips, texts and templates under their paths or ids and looks them up for the
 * game. loadIndex() fills the tables from index.json, while the add functions put in single
 * entries, replacing what stood there. Templates are built on the first request by their
 * registered builder and then kept. Clips and texts are sought in the current language first and
 * then in the base language. The free functions at the end forward to the current engine's
 * instance.
 */
#include "core/Resources.h"

#include "core/Engine.h"
#include "core/GameObject.h"
#include "core/Log.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>

namespace ld {

Resources::Resources() = default;
Resources::~Resources() = default;

namespace {
// "ui/icons/star" gives "star"; a path without a slash is returned whole.
std::string lastPiece(const std::string& path) {
    auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// at() throws on a missing field, which loadIndex() catches.
std::shared_ptr<AudioClip> readClip(const std::string& folder, const std::string& path, const nlohmann::json& v) {
    auto c = std::make_shared<AudioClip>();
    c->name = lastPiece(path);
    c->file = folder + "/" + v.at("file").get<std::string>();
    c->length = v.at("length").get<float>();
    // Only the presence of the key counts, whatever its value.
    c->spoken = v.contains("voice");
    return c;
}

constexpr const char* kBaseLanguage = "en";
} // namespace

bool Resources::loadIndex(const std::string& folder) {
    folder_ = folder;
    std::ifstream in(folder + "/index.json");
    if (!in) {
        debugLog("Resources: no asset index in " + folder);
        return false;
    }
    // The false turns parse exceptions off; bad JSON comes back as a discarded value, tested next.
    nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        debugLog("Resources: the asset index is not valid JSON");
        return false;
    }
    // A bad entry ends the loading with false; entries stored before it stay in the tables.
    try {
        if (j.contains("sprites"))
            for (auto& [path, v] : j["sprites"].items()) {
                auto s = std::make_shared<Sprite>();
                s->name = lastPiece(path);
                s->file = folder + "/" + v.at("file").get<std::string>();
                s->width = v.at("w").get<int>();
                s->height = v.at("h").get<int>();
                // The one optional field of a sprite: without it the value is 100.
                s->pixelsPerUnit = v.value("ppu", 100.0f);
                sprites_[path] = s;
            }
        if (j.contains("clips"))
            for (auto& [path, v] : j["clips"].items()) {
                clips_[path] = readClip(folder, path, v);
                // A language version is a full entry with its own file and length, and it counts
                // as spoken only if it has "voice" itself.
                if (v.contains("languages"))
                    for (auto& [lang, lv] : v["languages"].items())
                        languageClips_[lang][path] = readClip(folder, path, lv);
            }
        if (j.contains("texts"))
            for (auto& [lang, v] : j["texts"].items()) {
                const std::string file = folder + "/" + v.at("file").get<std::string>();
                std::ifstream tin(file);
                std::stringstream body;
                body << tin.rdbuf();
                TextTable table(lang);
                std::string error;
                // An unreadable text file costs only its own language; the loop goes on. When the
                // file did not open, parse() is not called and the error is empty.
                if (!tin || !table.parse(body.str(), error)) {
                    debugLog("Resources: cannot read the " + lang + " texts " + file + ": " + error);
                    continue;
                }
                texts_[lang] = std::move(table);
            }
        if (j.contains("fonts") && j["fonts"].contains("main"))
            font_ = folder + "/" + j["fonts"]["main"].at("file").get<std::string>();
    } catch (const std::exception& e) {
        debugLog(std::string("Resources: bad entry in the asset index: ") + e.what());
        return false;
    }
    return true;
}

void Resources::registerTemplate(const std::string& path, TemplateBuilder builder) {
    builders_[path] = std::move(builder);
    // Drops the copy built by the earlier builder, so the next load runs the new one. Raw pointers
    // from loadTemplate() must not be kept across this.
    templates_.erase(path);
}

GameObject* Resources::loadTemplate(const std::string& path) {
    if (auto it = templates_.find(path); it != templates_.end()) return it->second.get();
    auto b = builders_.find(path);
    if (b == builders_.end()) return nullptr;
    auto root = std::make_shared<GameObject>(lastPiece(path));
    // Stored before the builder runs, so a builder that asks for its own path gets the unfinished
    // root instead of recursing without end.
    templates_[path] = root;
    b->second(*root);
    return root.get();
}

std::shared_ptr<Sprite> Resources::loadSprite(const std::string& path) {
    auto it = sprites_.find(path);
    return it == sprites_.end() ? nullptr : it->second;
}

std::shared_ptr<AudioClip> Resources::loadClip(const std::string& path) {
    // The base language goes straight to clips_. With "fr" set, a clip that has no "fr" version
    // also falls through to clips_.
    if (language_ != kBaseLanguage)
        if (auto lang = languageClips_.find(language_); lang != languageClips_.end())
            if (auto it = lang->second.find(path); it != lang->second.end()) {
                debugLog("Resources: clip " + path + " in " + language_ + ": " + it->second->file);
                return it->second;
            }
    auto it = clips_.find(path);
    return it == clips_.end() ? nullptr : it->second;
}

// Affects later lookups only; clips already handed out stay as they are. An empty name selects the
// base language.
void Resources::setLanguage(const std::string& language) { language_ = language.empty() ? kBaseLanguage : language; }

// When neither language has the text, the id itself is returned, so the result shows which text is
// absent.
std::string Resources::text(const std::string& id) const {
    for (const std::string& lang : {language_, std::string(kBaseLanguage)})
        if (auto it = texts_.find(lang); it != texts_.end())
            if (auto t = it->second.find(id)) return *t;
    // Said once per id, and only where the index has texts at all (not in a bare test world).
    if (!texts_.empty() && !missingTextLogged_[id]) {
        // The mark is per id, not per language: after a language switch the same id is not logged
        // again.
        missingTextLogged_[id] = true;
        debugLog("Resources: no text " + id);
    }
    return id;
}

const TextTable& Resources::texts(const std::string& language) const {
    // Static, so the reference returned for an unknown language stays valid after the call.
    static const TextTable none;
    auto it = texts_.find(language);
    return it == texts_.end() ? none : it->second;
}

// Looks only at the language versions; a recording held in clips_ adds no language to the list.
std::vector<std::string> Resources::clipLanguages(const std::string& path) const {
    std::vector<std::string> out;
    for (const auto& [lang, clips] : languageClips_)
        if (clips.count(path)) out.push_back(lang);
    return out;
}

void Resources::addSprite(const std::string& path, std::shared_ptr<Sprite> sprite) {
    // A name already set is kept. The sprite is shared, so a name filled in here shows in the
    // caller's object too. A null sprite is stored and later loads like an unknown path.
    if (sprite && sprite->name.empty()) sprite->name = lastPiece(path);
    sprites_[path] = std::move(sprite);
}

void Resources::addClip(const std::string& path, std::shared_ptr<AudioClip> clip) {
    if (clip && clip->name.empty()) clip->name = lastPiece(path);
    clips_[path] = std::move(clip);
}

void Resources::addClip(const std::string& path, const std::string& language, std::shared_ptr<AudioClip> clip) {
    // Base recordings belong in clips_, because loadClip() does not search the language versions
    // while the base language is set.
    if (language == kBaseLanguage) return addClip(path, std::move(clip));
    if (clip && clip->name.empty()) clip->name = lastPiece(path);
    languageClips_[language][path] = std::move(clip);
}

void Resources::addText(const std::string& language, const std::string& id, const std::string& written) {
    // try_emplace leaves an existing table alone, so texts add up instead of each call starting
    // the language afresh.
    auto it = texts_.try_emplace(language, TextTable(language)).first;
    it->second.set(id, written);
}

// The builders stay, so the next loadTemplate() builds a new root; pointers returned earlier must
// be dropped first.
void Resources::clearTemplates() { templates_.clear(); }

GameObject* loadTemplate(const std::string& path) { return Engine::current().resources().loadTemplate(path); }
std::shared_ptr<Sprite> loadSprite(const std::string& path) { return Engine::current().resources().loadSprite(path); }
std::shared_ptr<AudioClip> loadClip(const std::string& path) { return Engine::current().resources().loadClip(path); }
std::string uiText(const std::string& id) { return Engine::current().resources().text(id); }

} // namespace ld
