// The first scene: the splash, which opens the menu (build index 1).
#pragma once

namespace ld {
class Scene;
void buildSplash(Scene& s);
} // namespace ld
