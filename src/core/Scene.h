// Scene: the objects of one loaded scene. Scene-data code fills a Scene in its builder;
// the engine wakes the objects (awake, onEnable) once the builder has returned.
#pragma once

#include "core/GameObject.h"

#include <memory>
#include <string>
#include <vector>

namespace ld {

class Scene {
public:
    Scene(std::string name, int buildIndex) : name_(std::move(name)), buildIndex_(buildIndex) {}
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return name_; }
    int buildIndex() const { return buildIndex_; }

    // A new object as the last root of this scene, or as the last child of parent.
    GameObject* createObject(std::string name, GameObject* parent = nullptr);
    // An object that is never live: a template owned by this scene, copied with
    // Engine::instantiate. Its children are built under it with createChild.
    GameObject* createTemplate(std::string name);
    // A child under any object, live or template, without waking it.
    static GameObject* createChild(GameObject& parent, std::string name);

    const std::vector<std::shared_ptr<GameObject>>& roots() const { return roots_; }

private:
    friend class Engine;
    friend class GameObject;
    std::string name_;
    int buildIndex_;
    std::vector<std::shared_ptr<GameObject>> roots_;
    std::vector<std::shared_ptr<GameObject>> templates_;
    bool aside_ = false; // built only to be looked at: no object of it is ever live
};

} // namespace ld
