/*
 * Hands the fish group to startSwimming() once, which skips a null group.
 */
#include "shell/LevelChooserAnimManager.h"

#include "shell/MenuAnimController.h"

namespace ld {

void LevelChooserAnimManager::start() { startSwimming(fishGroup.get()); }

} // namespace ld
