/*
 * Turns the background's pixel size and the view's top-right corner into four limits, then eases
 * the camera after the diver within them. awake stores the level size and the scene's camera
 * position before it calls measureView, which reads both; a resize runs measureView again on those
 * stored values. The limits are distances from the origin, so lateUpdate clamps x to
 * -leftDiff..rightDiff and y to -downDiff..upDiff.
 */
#include "level/SmoothCamera2D.h"

#include "core/Engine.h"
#include "core/UIRectSize.h"

#include <cmath>

namespace ld {

void SmoothCamera2D::measureView() {
    Engine& e = Engine::current();
    Camera* cam = camera.get();
    if (!cam) return;
    // The corner as it would be with the camera where the scene put it, wherever the
    // camera is now: the limits are the same however far the diver has taken it.
    const Vec3 at = cam->gameObject().position();
    p = cam->screenToWorld({static_cast<float>(e.screenWidth()), static_cast<float>(e.screenHeight()),
                            cam->nearClipPlane});
    p.x += sceneCamera_.x - at.x;
    p.y += sceneCamera_.y - at.y;
    const float W = bgSize.x / 100.0f;
    const float S = bandHeight();
    leftDiff = rightDiff = W / 2 - p.x;
    // With W = 10 and p.x = 6, leftDiff stays -1 and rightDiff becomes 1, so both bounds are x = 1
    // and the view's left edge rests on the level's at -5.
    if (rightDiff < 0) rightDiff = std::fabs(rightDiff); // a level narrower than the view
    upDiff = S / 2 - p.y;
    // With depth 2, S = 10 and p.y = 4 the level's bottom is at -15, so downDiff is 5 * 3 - 4 =
    // 11, while upDiff is 1.
    downDiff = S / 2 * static_cast<float>(2 * depth - 1) - p.y;
}

void SmoothCamera2D::awake() {
    if (GameObject* bg = bgPanel.get()) bgSize = uiSize(*bg);
    camera = Ref<Camera>(Engine::current().mainCamera());
    Camera* cam = camera.get();
    if (!cam) return;
    // Must be recorded before the move to the diver below, as measureView refers p back to this
    // position.
    sceneCamera_ = cam->gameObject().position().xy();
    measureView();
    const float W = bgSize.x / 100.0f;
    const float S = bandHeight();

    GameObject& self = gameObject();
    if (GameObject* pl = player.get()) {
        Vec3 c = self.position();
        Vec3 d = pl->position();
        self.setPosition({clampLoFirst(d.x, -leftDiff, rightDiff), clampLoFirst(d.y, -downDiff, upDiff), c.z});
    }
    auto moveX = [](GameObject* m, float x) {
        if (!m) return;
        Vec3 q = m->position();
        m->setPosition({x, q.y, q.z});
    };
    auto moveY = [](GameObject* m, float y) {
        if (!m) return;
        Vec3 q = m->position();
        m->setPosition({q.x, y, q.z});
    };
    moveX(leftPoint.get(), -W / 2 - distanceToNear);
    moveX(rightPoint.get(), W / 2 + distanceToNear);
    moveY(upPoint.get(), S / 2 + distanceToNear);
    moveY(downPoint.get(), -S / 2 * static_cast<float>(2 * depth - 1) - distanceToNear);
}

void SmoothCamera2D::lateUpdate() {
    GameObject* pl = player.get();
    if (!pl) return;
    GameObject& self = gameObject();
    playerPos = pl->position();
    Vec3 c = self.position();
    // Keeps the camera's own z, as the diver's depth must not pull it along; at 0.02 s a frame and
    // lerpSpeed 2 it covers 4% of the gap.
    playerDest = lerp(c, Vec3{playerPos.x, playerPos.y, c.z}, Time::deltaTime() * lerpSpeed);
    self.setPosition({clampLoFirst(playerDest.x, -leftDiff, rightDiff),
                      clampLoFirst(playerDest.y, -downDiff, upDiff), playerDest.z});
}

void SmoothCamera2D::onNotification(const Notification& n) {
    if (n.kind == Notification::Kind::sceneUnloading && findObject("Area1")) setEnabled(false);
    if (n.kind == Notification::Kind::screenResized) measureView();
}

} // namespace ld
