#include "minigames/EndlessGameBackgroundController.h"

#include "core/Engine.h"

namespace ld {

void EndlessGameBackgroundController::start() { startFlag = true; }

void EndlessGameBackgroundController::update() {
    if (!startFlag) return;
    // The step is taken in real time (the scaled frame time over the time scale), so a
    // slowed game still scrolls at its rate; with time stopped there is nothing to take.
    const float scale = Time::timeScale();
    if (scale <= 0) return;
    GameObject& self = gameObject();
    const Vec3 step = self.rotation().rotate({-kScrollSpeed * (Time::deltaTime() / scale), 0, 0});
    self.setPosition(self.position() + step);
}

void EndlessGameBackgroundController::generateBG(GameObject& currentPart) {
    GameObject* parts = currentPart.parent();
    if (!parts) return;
    Engine& engine = Engine::current();
    const Vec3 at = currentPart.position() + Vec3{kPartWidth, 0, 0};
    GameObject* part = engine.instantiate(currentPart, at, parts);
    part->name = "BG";
    if (GameObject* oldest = parts->child(0)) engine.destroy(oldest);

    GameObject* content = obstaclesContent.get();
    GameObject* model = content ? content->child(0) : nullptr;
    if (!model) return;
    const float z = model->position().z;
    for (float dx : {0.0f, -9.0f, 9.0f}) {
        const float y = at.y + static_cast<float>(random().range(-3, 4));
        GameObject* obstacle = engine.instantiate(*model, Vec3{at.x + dx, y, z}, content);
        obstacle->name = "Obstacle";
    }
}

} // namespace ld
