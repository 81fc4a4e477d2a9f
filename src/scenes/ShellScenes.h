// The scenes around the levels: the splash and, until the menus exist, a plain level
// chooser with one way into the first area.
#pragma once

namespace ld {
class Scene;
void buildSplash(Scene& s);
void buildLevelChooserPlaceholder(Scene& s);
} // namespace ld
