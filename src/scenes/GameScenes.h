// Every scene of the game, registered in build order (index 0 is the splash).
#pragma once

namespace ld {
class Engine;
void registerGameScenes(Engine& engine);
} // namespace ld
