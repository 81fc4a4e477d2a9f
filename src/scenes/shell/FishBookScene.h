// The fish book, reached from the menu: the creatures of the four sea areas, a page per
// area, and the found hidden objects on a last page.
#pragma once

#include <string_view>

namespace ld {

class Scene;

void buildFishBook(Scene& s);

} // namespace ld
