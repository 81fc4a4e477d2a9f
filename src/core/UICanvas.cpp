/*
 * Fits a root canvas to the main camera; scale comes first and needs no camera, so it is set even
 * when the position cannot be.
 */
#include "core/UICanvas.h"

#include "core/Camera.h"
#include "core/Engine.h"
#include "core/GameObject.h"
#include "core/UIGeometry.h"

namespace ld {

namespace {
// How far in front of the camera canvases sit, world units.
constexpr float kCanvasDistance = 10;
} // namespace

// An ancestor's Canvas counts even when it is disabled.
bool Canvas::isNested() const {
    for (GameObject* p = gameObject().parent(); p; p = p->parent())
        if (p->getComponent<Canvas>()) return true;
    return false;
}

void Canvas::followCamera() {
    if (!owner() || isNested()) return;
    GameObject& obj = gameObject();
    const float s = 1.0f / kUIPixelsPerUnit;
    const Vec3 parentScale = obj.parent() ? obj.parent()->lossyScale() : Vec3::one();
    // Cancels the parent's scale: under a parent scaled by 2 the local scale is 0.005, which keeps
    // 0.01 in the world.
    obj.setLocalScale(divSafe({s, s, s}, parentScale));
    auto* engine = Engine::currentOrNull();
    Camera* cam = engine ? engine->mainCamera() : nullptr;
    if (!cam) return;
    const Vec3 c = cam->gameObject().position();
    obj.setPosition({c.x, c.y, c.z + kCanvasDistance});
}

} // namespace ld
