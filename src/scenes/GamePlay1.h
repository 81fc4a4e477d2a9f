#pragma once

#include "scenes/LevelBuilder.h"

namespace ld {
LevelDef gamePlay1();
} // namespace ld
