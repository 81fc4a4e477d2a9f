// The screens between the splash and the level chooser: the main menu and the
// boy-or-girl screen.
#pragma once

namespace ld {
class Scene;
void buildMenu(Scene& s);
void buildCharacterChooser(Scene& s);
} // namespace ld
