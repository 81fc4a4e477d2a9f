#include "core/Resources.h"

#include "core/Engine.h"
#include "core/GameObject.h"
#include "core/Log.h"

#include <nlohmann/json.hpp>

#include <fstream>

namespace ld {

Resources::Resources() = default;
Resources::~Resources() = default;

namespace {
std::string lastPiece(const std::string& path) {
    auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}
} // namespace

bool Resources::loadIndex(const std::string& folder) {
    folder_ = folder;
    std::ifstream in(folder + "/index.json");
    if (!in) {
        debugLog("Resources: no asset index in " + folder);
        return false;
    }
    nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        debugLog("Resources: the asset index is not valid JSON");
        return false;
    }
    try {
        if (j.contains("sprites"))
            for (auto& [path, v] : j["sprites"].items()) {
                auto s = std::make_shared<Sprite>();
                s->name = lastPiece(path);
                s->file = folder + "/" + v.at("file").get<std::string>();
                s->width = v.at("w").get<int>();
                s->height = v.at("h").get<int>();
                s->pixelsPerUnit = v.value("ppu", 100.0f);
                sprites_[path] = s;
            }
        if (j.contains("clips"))
            for (auto& [path, v] : j["clips"].items()) {
                auto c = std::make_shared<AudioClip>();
                c->name = lastPiece(path);
                c->file = folder + "/" + v.at("file").get<std::string>();
                c->length = v.at("length").get<float>();
                c->spoken = v.contains("voice");
                clips_[path] = c;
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
    templates_.erase(path);
}

GameObject* Resources::loadTemplate(const std::string& path) {
    if (auto it = templates_.find(path); it != templates_.end()) return it->second.get();
    auto b = builders_.find(path);
    if (b == builders_.end()) return nullptr;
    auto root = std::make_shared<GameObject>(lastPiece(path));
    templates_[path] = root;
    b->second(*root);
    return root.get();
}

std::shared_ptr<Sprite> Resources::loadSprite(const std::string& path) {
    auto it = sprites_.find(path);
    return it == sprites_.end() ? nullptr : it->second;
}

std::shared_ptr<AudioClip> Resources::loadClip(const std::string& path) {
    auto it = clips_.find(path);
    return it == clips_.end() ? nullptr : it->second;
}

void Resources::addSprite(const std::string& path, std::shared_ptr<Sprite> sprite) {
    if (sprite && sprite->name.empty()) sprite->name = lastPiece(path);
    sprites_[path] = std::move(sprite);
}

void Resources::addClip(const std::string& path, std::shared_ptr<AudioClip> clip) {
    if (clip && clip->name.empty()) clip->name = lastPiece(path);
    clips_[path] = std::move(clip);
}

void Resources::clearTemplates() { templates_.clear(); }

GameObject* loadTemplate(const std::string& path) { return Engine::current().resources().loadTemplate(path); }
std::shared_ptr<Sprite> loadSprite(const std::string& path) { return Engine::current().resources().loadSprite(path); }
std::shared_ptr<AudioClip> loadClip(const std::string& path) { return Engine::current().resources().loadClip(path); }

} // namespace ld
