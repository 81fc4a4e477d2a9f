// The preferences key of the picture story, beside the game's other keys.
#pragma once

#include <string_view>

namespace ld::keys {

// int: 1 once the child has seen the picture story to its last page; the story then
// offers a button that skips it.
inline constexpr std::string_view kStorySeen = "StorySeen";

} // namespace ld::keys
