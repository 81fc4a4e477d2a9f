// A stand-in for the screen still to come (the aquarium): a title, a friendly word, and a
// way back, so every button leads somewhere safe.
#pragma once

#include <string>

namespace ld {
class Scene;
// "Aquarium" until it is built; back leads to the menu.
void buildAquariumPlaceholder(Scene& s);
} // namespace ld
