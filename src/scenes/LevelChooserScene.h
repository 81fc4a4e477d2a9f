// The level chooser: the four sea areas on a paged scroll view, with the picture story
// that leads into the first area (see StoryOverlay.h).
#pragma once

namespace ld {
class Scene;
void buildLevelChooser(Scene& s);
} // namespace ld
