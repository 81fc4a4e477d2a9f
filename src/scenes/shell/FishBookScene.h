// The fish book, reached from the menu: the creatures of the four sea areas, a page per
// area, and the found hidden objects on a last page.
#pragma once

#include <string_view>

namespace ld {

class Scene;

void buildFishBook(Scene& s);

// The book's own texts in English, by id ("title_area1" .. "title_area4",
// "title_objects", "unknown"); empty for an unknown id.
std::string_view fishBookText(std::string_view id);

} // namespace ld
