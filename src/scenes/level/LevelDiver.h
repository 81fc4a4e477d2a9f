// The diver of a level: its parts, its bob and paddle, the girl's look when she was
// chosen, the bubble it leaves at each tap, and the camera following it.
#pragma once

#include "core/Math.h"
#include "scenes/LevelBuilder.h"

namespace ld {
void addDiver(LevelParts& parts);
// The diver as a level places it (the boy's look): root tagged "Player".
GameObject* buildDiver(Scene& s, Vec3 position);
} // namespace ld
