// The preferences keys of the screens around the levels, beside the game's other keys.
#pragma once

#include <string_view>

namespace ld::keys {

// int: 1 once the child has seen the picture story to its last page; the story then
// offers a button that skips it.
inline constexpr std::string_view kStorySeen = "StorySeen";

// int: 1 once the child has swiped the level chooser's pages; until then a gliding hand
// shows that they can be swiped.
inline constexpr std::string_view kSwipeHintSeen = "SwipeHintSeen";

} // namespace ld::keys
