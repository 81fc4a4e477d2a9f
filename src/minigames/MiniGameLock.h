// The door of every mini-game: a level's game opens once it has been unlocked (its key,
// scene name + "_Mini", was stored when all 10 fish and all 3 objects were found, on this
// visit or an earlier one). A game that is still locked points at what is missing by
// popping the short counter, both of them when both are short, and stays closed.
#pragma once

#include <string>

namespace ld {

class LevelStatusController;

// True when the game behind `key` may open. Without a level controller there are no
// counters to read or pop, and the game opens.
bool miniGameMayOpen(LevelStatusController* level, const std::string& key);

} // namespace ld
