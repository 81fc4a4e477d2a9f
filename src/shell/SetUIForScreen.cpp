#include "shell/SetUIForScreen.h"

#include "core/Camera.h"
#include "core/Engine.h"
#include "core/GameObject.h"
#include "core/UIImage.h"
#include "core/UIRectSize.h"

namespace ld {

void SetUIForScreen::awake() {
    screen_width = static_cast<float>(Engine::current().screenWidth());
    screen_height = static_cast<float>(Engine::current().screenHeight());
    setImage(setPosition);
}

void SetUIForScreen::setImage(Position position) {
    Camera* cam = Engine::current().mainCamera();
    if (!cam) return;
    const Vec3 corner = cam->screenToWorld({screen_width, screen_height, cam->nearClipPlane});
    const float X = corner.x, Y = corner.y;
    GameObject& self = gameObject();
    GameObject* moved = &self;
    if (self.name == "AquaCanvas" && position == Position::upLeft && self.child(0)) moved = self.child(0);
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
    moved->setPosition({x, y, 0});
    if (position == Position::upRight && self.name == "CoinPanel")
        if (GameObject* second = self.child(1)) second->setParent(self.parent(), true);
}

} // namespace ld
