#pragma once

#include "scenes/LevelBuilder.h"

namespace ld {
LevelDef gamePlay3();
} // namespace ld
