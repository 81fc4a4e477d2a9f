/*
 * Turns a group's settings and its children's sizes into child positions. A pass measures the
 * active children, works out the block they fill together, optionally resizes the group around
 * that block, then walks the children in order and sets their local positions. The settings and
 * sizes a pass depends on are also flattened into a list of numbers, and the list stored at the
 * end of one pass is what later decides whether another is needed.
 */
#include "core/UILayoutGroup.h"

#include "core/GameObject.h"
#include "core/UIRectSize.h"

#include <algorithm>
#include <cmath>

namespace ld {

namespace {
// A child whose destruction has been requested may still be in the child list, so it is filtered
// out here and leaves no gap in the row.
std::vector<GameObject*> activeChildren(const GameObject& g) {
    std::vector<GameObject*> out;
    for (auto& c : g.children())
        if (c->activeSelf() && !c->isDestroyRequested()) out.push_back(c.get());
    return out;
}
} // namespace

// Ids go in beside the sizes so that swapping two children of equal size still changes the list.
// Child positions are left out.
std::vector<double> LayoutGroup::signature() const {
    const GameObject& g = gameObject();
    const Vec2 own = uiSize(g);
    std::vector<double> s{static_cast<double>(axis), spacing, paddingLeft, paddingRight, paddingTop,
                          paddingBottom, alignment.x, alignment.y, cellSize.x, cellSize.y,
                          static_cast<double>(columns), fitSize ? 1.0 : 0.0, own.x, own.y};
    for (GameObject* c : activeChildren(g)) {
        const Vec2 cs = uiSize(*c);
        s.push_back(static_cast<double>(c->id()));
        s.push_back(cs.x);
        s.push_back(cs.y);
    }
    return s;
}

void LayoutGroup::arrangeIfChanged() {
    // Before the first pass the stored list is empty while a signature has at least 14 entries, so
    // the first call arranges.
    if (signature() != memo_.last) arrange();
}

void LayoutGroup::arrange() {
    GameObject& g = gameObject();
    const std::vector<GameObject*> kids = activeChildren(g);
    const int n = static_cast<int>(kids.size());
    std::vector<Vec2> sizes;
    for (GameObject* c : kids) sizes.push_back(uiSize(*c));

    auto* rect = g.getComponent<RectSize>();
    Vec2 own = uiSize(g);
    const float gaps = n > 1 ? spacing * static_cast<float>(n - 1) : 0;

    int cols = 1, rows = 0;
    if (axis == Axis::grid) {
        const float innerW = own.x - paddingLeft - paddingRight;
        // k columns need k cells and k - 1 gaps, hence the extra spacing on top: an inner width of
        // 320 with cells of 100 and spacing 10 gives 330 / 110 = 3. The minimum of 1 keeps the
        // divisions by cols below valid in a narrow group.
        cols = columns > 0 ? columns
                           : std::max(1, static_cast<int>(std::floor((innerW + spacing) / (cellSize.x + spacing))));
        // Rounds up: 7 children in 3 columns give (7 + 2) / 3 = 3 rows.
        rows = n == 0 ? 0 : (n + cols - 1) / cols;
    }

    // The block of children, and the group's own size when it fits itself around them.
    Vec2 block{};
    switch (axis) {
    case Axis::horizontal:
        for (Vec2 s : sizes) {
            block.x += s.x;
            block.y = std::max(block.y, s.y);
        }
        block.x += gaps;
        if (fitSize) own.x = block.x + paddingLeft + paddingRight;
        break;
    case Axis::vertical:
        for (Vec2 s : sizes) {
            block.y += s.y;
            block.x = std::max(block.x, s.x);
        }
        block.y += gaps;
        if (fitSize) own.y = block.y + paddingTop + paddingBottom;
        break;
    case Axis::grid: {
        // With fewer children than columns the block is as wide as the cells in use, so two
        // children in a four-column grid are still centred as a pair.
        const int usedCols = std::min(cols, n);
        block.x = usedCols * cellSize.x + std::max(0, usedCols - 1) * spacing;
        block.y = rows * cellSize.y + std::max(0, rows - 1) * spacing;
        if (fitSize) own.y = block.y + paddingTop + paddingBottom;
        break;
    }
    }
    // Must come after the block is known and before the inner rectangle is derived, which uses the
    // fitted size.
    if (fitSize && rect) rect->setSize(own);

    // The padded inner rectangle, in the group's local UI pixels (origin at its centre, y up).
    const float left = -own.x * 0.5f + paddingLeft, right = own.x * 0.5f - paddingRight;
    const float top = own.y * 0.5f - paddingTop, bottom = -own.y * 0.5f + paddingBottom;
    const float innerW = right - left, innerH = top - bottom;
    const float startX = left + (innerW - block.x) * alignment.x;
    // With y up, alignment.y = 1 starts at the top edge; 0.5 with 300 of inner height and a block
    // of 100 starts 100 below it.
    const float startY = top - (innerH - block.y) * (1 - alignment.y);

    auto place = [](GameObject* c, float x, float y) {
        c->setLocalPosition({x, y, c->localPosition().z});
    };
    float x = startX, y = startY;
    for (int i = 0; i < n; ++i) {
        const Vec2 s = sizes[static_cast<size_t>(i)];
        switch (axis) {
        case Axis::horizontal:
            // x runs along left edges while positions are centres, so half the child's size is
            // added.
            place(kids[static_cast<size_t>(i)], x + s.x * 0.5f, bottom + (innerH - s.y) * alignment.y + s.y * 0.5f);
            x += s.x + spacing;
            break;
        case Axis::vertical:
            place(kids[static_cast<size_t>(i)], left + (innerW - s.x) * alignment.x + s.x * 0.5f, y - s.y * 0.5f);
            y -= s.y + spacing;
            break;
        case Axis::grid: {
            const int r = i / cols, c = i % cols;
            if (auto* cr = kids[static_cast<size_t>(i)]->getComponent<RectSize>()) cr->setSize(cellSize);
            place(kids[static_cast<size_t>(i)], startX + c * (cellSize.x + spacing) + cellSize.x * 0.5f,
                  startY - r * (cellSize.y + spacing) - cellSize.y * 0.5f);
            break;
        }
        }
    }
    // Taken again after the pass because fitSize and the grid cells may have changed sizes that it
    // contains; a list from before would trigger a needless second pass.
    memo_.last = signature();
}

} // namespace ld
