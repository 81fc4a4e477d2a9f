// SmoothCamera2D: the follow camera of a level and the level's measure.
//
// At creation it reads the level size from the background panel (pixels, 100 to a
// world unit), works out how far the camera may move so that the view never shows
// anything beyond the background, puts the camera on the diver within those limits and
// places four markers just outside the level's edges. Each frame, after all other
// per-frame work, it follows the diver with an ease-out approach clamped to the limits.
//
// A level is `depth` bands of equal height stacked downwards; the top band is centred
// on y = 0 and the level on x = 0. Other behaviours read bgSize, depth and the markers.
// When the screen changes its size (a resized window, full screen, a turned phone) the
// limits are worked out again for the new view; the camera comes inside them with its
// next follow step, so a camera stopped by a cave transfer or a scene change stays put.
#pragma once

#include "core/Behaviour.h"
#include "core/Camera.h"
#include "core/GameObject.h"
#include "core/Math.h"

namespace ld {

class SmoothCamera2D : public Behaviour {
    LD_COMPONENT(SmoothCamera2D)
public:
    Ref<GameObject> player;
    float lerpSpeed = 2;        // fraction of the remaining way per second
    Ref<GameObject> bgPanel;    // the level background; its rectangle is the level size
    Vec2 bgSize{};              // pixels, computed at creation
    int depth = 1;
    float leftDiff = 0, rightDiff = 0, upDiff = 0, downDiff = 0;
    Ref<GameObject> leftPoint, rightPoint, upPoint, downPoint;
    float distanceToNear = 1;   // world units outside the edges
    Vec3 playerPos{};
    Vec3 playerDest{};
    Ref<Camera> camera;
    Vec3 p{};                   // world point of the view's top-right corner, with the camera
                                // where the scene put it (measured again on a resize)

    void awake() override;
    void lateUpdate() override;
    // Leaving a level with a cave stops the camera where it is; a resized screen measures
    // the view and the limits again.
    void onNotification(const Notification& n) override;

    // Band height in world units.
    float bandHeight() const { return depth > 0 ? bgSize.y / 100.0f / static_cast<float>(depth) : 0; }

private:
    // p and the four limits for the current screen size.
    void measureView();

    Vec2 sceneCamera_{}; // where the scene put the camera, before it went to the diver
};

} // namespace ld
