// A level's canvas: the status bar with its counters, the pause button, the mini-game
// chest, the modal panels with the fish information background, and the corner canvas
// whose first child shows once the mini-game is open.
#pragma once

#include "scenes/LevelBuilder.h"

namespace ld {
void addStatusAndPanels(LevelParts& parts);
} // namespace ld
