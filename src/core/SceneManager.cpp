/*
 * Stores scene builders in registration order, so a scene's position in scenes_ is its build index
 * and lookups scan by name. A load takes two steps: request() leaves a name in pending_, and
 * takeRequest() hands it over once. The persistent scene exists from construction until
 * releaseAll(), after which persistent() must not be called.
 */
#include "core/SceneManager.h"

#include <algorithm>

namespace ld {

SceneManager::SceneManager() : persistent_(std::make_unique<Scene>("DontDestroyOnLoad", -1)) {}

void SceneManager::add(const std::string& name, SceneBuilder builder) {
    for (auto& s : scenes_)
        if (s.name == name) {
            s.builder = std::move(builder);
            return;
        }
    scenes_.push_back({name, std::move(builder)});
}

bool SceneManager::has(const std::string& name) const {
    return std::any_of(scenes_.begin(), scenes_.end(), [&](auto& s) { return s.name == name; });
}

std::optional<std::string> SceneManager::nameAt(int buildIndex) const {
    if (buildIndex < 0 || buildIndex >= static_cast<int>(scenes_.size())) return std::nullopt;
    return scenes_[static_cast<size_t>(buildIndex)].name;
}

const SceneManager::SceneBuilder* SceneManager::builder(const std::string& name, int* buildIndex) const {
    for (size_t i = 0; i < scenes_.size(); ++i)
        if (scenes_[i].name == name) {
            if (buildIndex) *buildIndex = static_cast<int>(i);
            return &scenes_[i].builder;
        }
    return nullptr;
}

Scene& SceneManager::activeOrEmpty() {
    if (!active_) active_ = std::make_unique<Scene>("", -1);
    return *active_;
}

void SceneManager::releaseAll() {
    active_.reset();
    persistent_.reset();
}

std::optional<std::string> SceneManager::takeRequest() {
    auto r = std::move(pending_);
    // Moving from an optional leaves it engaged, so without this reset hasRequest() would stay
    // true.
    pending_.reset();
    return r;
}

} // namespace ld
