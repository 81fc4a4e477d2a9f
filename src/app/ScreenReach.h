// Where a finger would press a button: the centre of its rectangle, when a tap there
// reaches that button (nothing drawn over it takes the tap first, and it is on screen).
#pragma once

#include "core/Math.h"

#include <optional>
#include <string>

namespace ld {

class Engine;
class GameObject;

// Screen pixels, origin bottom-left (as Engine::pointer()); nullopt when the object has
// no active, enabled, interactable button that a tap at its centre reaches.
std::optional<Vec2> reachablePoint(Engine& engine, const GameObject& buttonObject);

// The first object with that tag whose button a tap reaches, or null.
GameObject* reachableWithTag(Engine& engine, const std::string& tag);

} // namespace ld
