// What every mini-game asks of the level around it.
//
// The door: a level's game opens once it has been unlocked (its key, scene name +
// "_Mini", was stored when all 10 fish and all 3 objects were found, on this visit or an
// earlier one). A game that is still locked points at what is missing by popping the
// short counter, both of them when both are short, and stays closed.
//
// The fish: while a game shows, the level's fish are away, so that no tap on the game
// (nor on the counters above it) touches a fish behind it. A fish that was talking is
// silenced first and swims on at its own speed when it comes back.
#pragma once

#include <string>

namespace ld {

class FishController;
class LevelStatusController;

// True when the game behind `key` may open. Without a level controller there are no
// counters to read or pop, and the game opens.
bool miniGameMayOpen(LevelStatusController* level, const std::string& key);

// Hides or shows the fish that `fish` scatters (its spawners and placed fish).
void showLevelFish(FishController* fish, bool shown);

} // namespace ld
