// Pieces shared by the screens around the levels (menu, character choice, level
// chooser, placeholders): a full-screen picture behind everything, decorative fish that
// swim across once told to, and buttons that sit in a screen corner.
#pragma once

#include "core/Math.h"
#include "shell/SetUIForScreen.h"

#include <functional>
#include <string>

namespace ld {

class Button;
class GameObject;
class Scene;

namespace kit {

// A full-screen picture (art at 100 px per unit, 3400 x 1536 so it covers screens up to
// 20:9) as a world sprite behind everything else; enlarged for a wider screen.
GameObject* backdrop(Scene& s, const std::string& spritePath);

// A decorative fish made of fish N's body and tail art, under group. Once its Animator
// gets the trigger "swim" it swims across the view at `speed` world units per second
// (negative: to the left), waving its tail, and comes back in on the other side at a
// height near `y`.
GameObject* swimmingFish(Scene& s, GameObject& group, int number, Vec2 start, float speed, float scale = 1.0f);

// A round button placed in a corner by SetUIForScreen, margins in world units.
Button* cornerButton(Scene& s, GameObject* canvas, const std::string& name, const std::string& spritePath,
                     float size, SetUIForScreen::Position corner, float marginX, float marginY,
                     std::function<void()> onClick);

} // namespace kit
} // namespace ld
