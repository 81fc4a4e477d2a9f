// MoreGamesPager: shows the entries of the more-games list a page at a time, with a
// button for the page before and one for the page after, each shown only when there is
// such a page. Paging rather than scrolling: the UI draws a partly visible element
// whole, so entries sliding past the panel's edge would hang out of it.
//
// The entries are the children of `content`, in order; the pager hides those off the
// page after every other per-frame step that may have added or shown one (its
// lateUpdate), so a frame never shows more than a page.
#pragma once

#include "core/Behaviour.h"
#include "core/GameObject.h"
#include "core/Ref.h"

namespace ld {

class MoreGamesPager : public Behaviour {
    LD_COMPONENT(MoreGamesPager)
public:
    Ref<GameObject> content;
    Ref<GameObject> previous; // buttons
    Ref<GameObject> next;
    int perPage = 3;

    int page() const { return page_; }
    int pageCount() const;
    // Clamped to the pages there are.
    void showPage(int page);
    void nextPage() { showPage(page_ + 1); }
    void previousPage() { showPage(page_ - 1); }

    void start() override { showPage(page_); }
    void lateUpdate() override { showPage(page_); }

private:
    int page_ = 0;
};

} // namespace ld
