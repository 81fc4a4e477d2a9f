// A level's cave: the room one level-width beside the second band with its picture,
// the mouth "Area1" at the level's edge that takes the diver in, and the way out "OUT"
// just inside the room.
#pragma once

#include "scenes/LevelBuilder.h"

namespace ld {
// The room's picture is solid rock and water, hiding the bands' sides behind it, from
// this far (world units) past its edge by the mouth, and from this far above the room's
// band to this far below it. Only its ragged corners by the mouth let the sea show through.
inline constexpr float kCaveLip = 1.0f;

void addCave(LevelParts& parts);
} // namespace ld
