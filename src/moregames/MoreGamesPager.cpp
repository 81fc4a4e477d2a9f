/*
 * Works out the page count from the children present at each call, so a list that shrinks pulls
 * the current page back into range.
 */
#include "moregames/MoreGamesPager.h"

#include <algorithm>

namespace ld {

namespace {
void show(GameObject* o, bool on) {
    if (o && o->activeSelf() != on) o->setActive(on);
}
} // namespace

int MoreGamesPager::pageCount() const {
    const int n = content ? content->childCount() : 0;
    const int per = std::max(1, perPage);
    // Rounds up: 7 entries at 3 a page give 9 / 3 = 3. An empty list still counts as one page,
    // keeping the clamp's range valid.
    return std::max(1, (n + per - 1) / per);
}

void MoreGamesPager::showPage(int p) {
    page_ = std::clamp(p, 0, pageCount() - 1);
    if (GameObject* c = content.get()) {
        const int per = std::max(1, perPage);
        for (int i = 0; i < c->childCount(); ++i) show(c->child(i), i / per == page_);
    }
    show(previous.get(), page_ > 0);
    show(next.get(), page_ < pageCount() - 1);
}

} // namespace ld
