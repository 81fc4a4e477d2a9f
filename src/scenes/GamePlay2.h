#pragma once

#include "scenes/LevelBuilder.h"

namespace ld {
LevelDef gamePlay2();
} // namespace ld
