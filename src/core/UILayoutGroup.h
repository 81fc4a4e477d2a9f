// LayoutGroup: places the active children of an element in sibling order, as a row, a
// column or a grid (a shelf's entries, a board of cards, a list of games). Moving a child to
// another sibling position therefore moves it to another place.
//
// The children are arranged when something that the arrangement depends on changes (the
// settings, the group's rectangle, which children are active, their order or their sizes),
// checked when the pointer is dispatched and before drawing; in between, behaviours may
// move a child freely (a dragged card) until the next change re-arranges it. Sizes are the
// children's rectangles in UI pixels (uiSize), their scale is ignored, so a popping child
// does not push its neighbours. All lengths are UI pixels of the group.
#pragma once

#include "core/Behaviour.h"
#include "core/Math.h"

#include <vector>

namespace ld {

class LayoutGroup : public Behaviour {
    LD_COMPONENT(LayoutGroup)
public:
    enum class Axis { horizontal, vertical, grid };

    Axis axis = Axis::horizontal;
    float spacing = 0; // between neighbours (both ways in a grid)
    float paddingLeft = 0, paddingRight = 0, paddingTop = 0, paddingBottom = 0;
    // Where the block of children sits inside the padded rectangle: (0, 1) top-left,
    // (0.5, 0.5) centred, (1, 0) bottom-right. Across a row or column it also places each
    // child within the line.
    Vec2 alignment{0, 1};
    // Grid only: every cell's size; children that have a RectSize are given this size.
    Vec2 cellSize{100, 100};
    // Grid only: the number of columns; 0 fits as many as the width allows.
    int columns = 0;
    // Grows or shrinks the group's own RectSize to hold the children: its width for a row,
    // its height for a column or a grid (a scroll view's content).
    bool fitSize = false;

    // Arranges the children now.
    void arrange();
    // Arranges them if anything they depend on changed since the last arrangement.
    void arrangeIfChanged();

private:
    std::vector<double> signature() const;
    struct Memo {
        Memo() = default;
        Memo(const Memo&) {} // a copy arranges afresh
        Memo& operator=(const Memo&) = delete;
        std::vector<double> last;
    };
    Memo memo_;
};

} // namespace ld
