#pragma once

#include "scenes/LevelBuilder.h"

namespace ld {
LevelDef gamePlay4();
} // namespace ld
