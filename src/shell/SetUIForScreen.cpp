#include "shell/SetUIForScreen.h"

#include "core/Camera.h"
#include "core/Engine.h"
#include "core/UICanvas.h"
#include "core/UIImage.h"
#include "core/UIRectSize.h"

namespace ld {

void SetUIForScreen::takeScreenSize() {
    screen_width = static_cast<float>(Engine::current().screenWidth());
    screen_height = static_cast<float>(Engine::current().screenHeight());
}

void SetUIForScreen::awake() {
    takeScreenSize();
    setImage(setPosition);
}

void SetUIForScreen::onNotification(const Notification& n) {
    if (n.kind != Notification::Kind::screenResized) return;
    // A canvas catches up with a moving camera only when it is next drawn; bring this
    // element's canvas over the camera first, since the corner is measured from there.
    for (GameObject* o = &gameObject(); o; o = o->parent())
        if (auto* c = o->getComponent<Canvas>(); c && !c->isNested()) {
            c->followCamera();
            break;
        }
    takeScreenSize();
    setImage(setPosition);
}

void SetUIForScreen::setImage(Position position) {
    Camera* cam = Engine::current().mainCamera();
    if (!cam) return;
    // Half the view's extent, measured from the camera: a scene is created with its camera
    // on the origin, but a window may be resized anywhere in a level, and the canvases
    // follow the camera.
    const Vec3 centre = cam->gameObject().position();
    const Vec3 corner = cam->screenToWorld({screen_width, screen_height, cam->nearClipPlane});
    const float X = corner.x - centre.x, Y = corner.y - centre.y;
    GameObject& self = gameObject();
    GameObject* moved = &self;
    if (self.name == "AquaCanvas" && self.child(0)) moved = self.child(0);
    // The element's size comes from its image (UI pixels, 100 to a world unit).
    Vec2 size = moved->getComponent<Image>() ? uiSize(*moved) : Vec2{};
    const float hw = size.x / 200.0f, hh = size.y / 200.0f;
    float x = 0, y = 0;
    switch (position) {
    case Position::upLeft: x = distanceX + hw - X; y = Y - hh - distanceY; break;
    case Position::downLeft: x = distanceX + hw - X; y = distanceY + hh - Y; break;
    case Position::upRight: x = X - hw - distanceX; y = Y - hh - distanceY; break;
    case Position::downRight: x = X - hw - distanceX; y = distanceY + hh - Y; break;
    default: return;
    }
    const Vec3 before = moved->position();
    const Vec3 placed{centre.x + x, centre.y + y, 0};
    moved->setPosition(placed);
    if (GameObject* kept = handed_.get()) kept->setPosition(kept->position() + Vec3{placed.x - before.x, placed.y - before.y, 0});
    if (position == Position::upRight && self.name == "CoinPanel" && !handedOver_)
        if (GameObject* second = self.child(1)) {
            second->setParent(self.parent(), true);
            handed_ = Ref<GameObject>(second);
            handedOver_ = true;
        }
}

} // namespace ld
