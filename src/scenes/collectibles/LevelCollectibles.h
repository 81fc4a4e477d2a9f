// A level's collectibles: the hidden objects with their hiding places, the found-objects
// strip under the status bar and the panel that shows a found object large, the coins
// and the coin counter.
#pragma once

#include "scenes/LevelBuilder.h"

namespace ld {
void addHiddenObjects(LevelParts& parts);
void addCoins(LevelParts& parts);
} // namespace ld
