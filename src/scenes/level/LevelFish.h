// A level's fish: the spawn positions that the fish controller scatters the spawners
// over, one spawner per swimming fish, and the fish placed in the scene.
#pragma once

#include "scenes/LevelBuilder.h"

namespace ld {
void addFish(LevelParts& parts);
} // namespace ld
