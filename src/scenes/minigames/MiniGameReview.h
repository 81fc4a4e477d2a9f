// Not part of the game: the sort game and the endless swim each in a copy of the first
// area ("SortReview", "EndlessReview", reached with --scene), for reviewing them at any
// screen size before the areas that carry them are there to open them in.
#pragma once

namespace ld {
class Engine;
void registerMiniGameReviews(Engine& engine);
} // namespace ld
