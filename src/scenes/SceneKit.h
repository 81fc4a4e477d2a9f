// Small builders for the pieces every scene is made of, so each scene's own file says
// only what is special about it. UI positions and sizes are in UI pixels relative to the
// canvas (100 to a world unit, the origin at the centre of the view, y up).
#pragma once

#include "core/GameObject.h"
#include "core/Math.h"
#include "core/Scene.h"

#include <functional>
#include <string>

namespace ld {

class Button;
class Text;
class Image;

namespace kit {

// The main camera at (0, 0, -10), tagged "MainCamera".
GameObject* mainCamera(Scene& s, Color background = Color::rgb(0x0B3D5C));
// A world sprite; a missing sprite leaves an empty renderer.
GameObject* sprite(Scene& s, GameObject* parent, const std::string& name, const std::string& spritePath,
                   Vec3 localPosition = {}, int sortingOrder = 0);
// A root canvas over the camera's view.
GameObject* canvas(Scene& s, const std::string& name, int sortingOrder = 0);
// A UI element with a rectangle and an image (spritePath may be empty: a plain colour).
GameObject* image(Scene& s, GameObject* parent, const std::string& name, const std::string& spritePath,
                  Vec2 size, Vec3 localPosition = {}, Color color = Color::white());
Text* text(Scene& s, GameObject* parent, const std::string& name, const std::string& value, float fontSize,
           Vec2 size, Vec3 localPosition = {}, Color color = Color::rgb(0x17324D));
// An image that is a button; the click calls onClick.
Button* button(Scene& s, GameObject* parent, const std::string& name, const std::string& spritePath, Vec2 size,
               Vec3 localPosition, std::function<void()> onClick);
// The single-instance audio object with "Sound", "Music", "Other" and "Sound&MusicManager"
// and their clips; a scene loaded later finds the first one and drops its own copy.
GameObject* audio(Scene& s);
// The loading screen "Loading" on its own canvas, hidden until a scene change starts.
GameObject* loadingScreen(Scene& s);
// The size of the view in UI pixels for the current screen.
Vec2 viewSize();

} // namespace kit
} // namespace ld
