// The screens between the splash and the levels: the main menu, the boy-or-girl screen
// and the level chooser (which also holds the picture story, see StoryOverlay.h).
#pragma once

namespace ld {
class Scene;
void buildMenu(Scene& s);
void buildCharacterChooser(Scene& s);
void buildLevelChooser(Scene& s);
} // namespace ld
