// SceneManager: the scenes of the build, by name and build index, the loaded one, the
// objects that survive scene changes, and a load waiting for the end of the frame.
// It only keeps the books; the engine builds, wakes and destroys the objects.
#pragma once

#include "core/Scene.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ld {

class SceneManager {
public:
    using SceneBuilder = std::function<void(Scene&)>;

    SceneManager();
    // Build indices follow the order of registration, from 0; registering a name again
    // replaces its builder and keeps its index.
    void add(const std::string& name, SceneBuilder builder);
    bool has(const std::string& name) const;
    std::optional<std::string> nameAt(int buildIndex) const;
    // The builder and build index of a scene; null when there is none of that name.
    const SceneBuilder* builder(const std::string& name, int* buildIndex) const;

    Scene* active() const { return active_.get(); }
    // The active scene, made (nameless, index -1) when none is loaded yet.
    Scene& activeOrEmpty();
    std::unique_ptr<Scene>& activeSlot() { return active_; }
    Scene& persistent() const { return *persistent_; }
    void releaseAll();

    // A load requested during a frame; the last request wins.
    void request(const std::string& name) { pending_ = name; }
    std::optional<std::string> takeRequest();
    bool hasRequest() const { return pending_.has_value(); }

private:
    struct Entry {
        std::string name;
        SceneBuilder builder;
    };
    std::vector<Entry> scenes_;
    std::unique_ptr<Scene> active_;
    std::unique_ptr<Scene> persistent_;
    std::optional<std::string> pending_;
};

} // namespace ld
