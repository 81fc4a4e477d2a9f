// A level's world around the diver: the main camera with its follow and its scene
// loader, the background bands, and the four markers just outside the level's edges.
#pragma once

#include "scenes/LevelBuilder.h"

namespace ld {
void addCameraAndBackground(LevelParts& parts);
} // namespace ld
