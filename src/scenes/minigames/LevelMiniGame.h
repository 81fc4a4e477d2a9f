// A level's mini-game: the overlay that the chest in the corner opens once the level's
// goals are all reached (the memory cards, the sort game or the endless swim, as the
// level's LevelDef names it), the game's own art and the chest's binding.
//
// The overlays lie on their own canvas under the level's canvas, so the counters, the
// chest and the try-again panel stay on top; every board keeps clear of the corners,
// where those sit.
#pragma once

#include "scenes/LevelBuilder.h"

#include <string>
#include <vector>

namespace ld {

void addMiniGame(LevelParts& parts);

// The pictures of an area's ten creatures ("MiniGames/fishN"), for cards and sort boards.
std::vector<std::string> creaturePictures(int area);

} // namespace ld
