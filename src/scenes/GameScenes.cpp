#include "scenes/GameScenes.h"

#include "core/Camera.h"
#include "core/Engine.h"
#include "core/Scene.h"

namespace ld {

namespace {
GameObject* addMainCamera(Scene& s) {
    GameObject* cam = s.createObject("Main Camera");
    cam->tag = "MainCamera";
    cam->setLocalPosition({0, 0, -10});
    cam->addComponent<Camera>();
    return cam;
}
} // namespace

void registerGameScenes(Engine& engine) {
    engine.registerScene("Splash", [](Scene& s) { addMainCamera(s); });
}

} // namespace ld
