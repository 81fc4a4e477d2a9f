// The menu's more-games corner: the button (made by the menu, hidden until the internet
// check passes), the grown-ups' addition question it opens, and the list of games that
// a right answer shows, all on a canvas of their own above the menu's.
#pragma once

namespace ld {

class Button;
class Scene;

void addMoreGames(Scene& s, Button& moreButton);

} // namespace ld
