// A level's cave: the room one level-width beside the second band with its picture,
// the mouth "Area1" at the level's edge that takes the diver in, and the way out "OUT"
// just inside the room.
#pragma once

#include "scenes/LevelBuilder.h"

namespace ld {
void addCave(LevelParts& parts);
} // namespace ld
