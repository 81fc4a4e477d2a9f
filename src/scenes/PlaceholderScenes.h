// Stand-ins for the screens still to come (the three later sea areas):
// a title, a friendly word, and a way back, so every button leads somewhere safe.
#pragma once

#include <string>

namespace ld {
class Scene;
// "GamePlay2" to "GamePlay4" until they are built; back leads to the level chooser.
void buildAreaPlaceholder(Scene& s, const std::string& areaName);
} // namespace ld
