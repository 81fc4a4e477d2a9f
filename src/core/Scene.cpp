#include "core/Scene.h"

namespace ld {

Scene::~Scene() {
    // Roots are destroyed by the engine (with their destroy calls) before the scene goes;
    // whatever is left here is released without calls.
    roots_.clear();
    templates_.clear();
}

GameObject* Scene::createObject(std::string n, GameObject* parent) {
    auto o = std::make_shared<GameObject>(std::move(n));
    GameObject* raw = o.get();
    if (parent) {
        parent->insertChild(o, -1);
        raw->setLiveRecursive(parent->scene_, parent->live_);
    } else {
        roots_.push_back(o);
        raw->setLiveRecursive(this, !aside_);
    }
    return raw;
}

GameObject* Scene::createTemplate(std::string n) {
    auto o = std::make_shared<GameObject>(std::move(n));
    templates_.push_back(o);
    return o.get();
}

GameObject* Scene::createChild(GameObject& parent, std::string n) {
    auto o = std::make_shared<GameObject>(std::move(n));
    GameObject* raw = o.get();
    parent.insertChild(o, -1);
    raw->setLiveRecursive(parent.scene_, parent.live_);
    return raw;
}

} // namespace ld
