#include "core/UIScrollView.h"

#include "core/GameObject.h"
#include "core/UIGeometry.h"
#include "core/UIRectSize.h"

#include <cmath>

namespace ld {

namespace {
// Positions closer than this are the same position.
constexpr float kSamePosition = 1e-5f;
// A listener that keeps moving the view from inside onValueChanged is heard this often.
constexpr int kMaxAnnouncementRounds = 8;
} // namespace

GameObject* ScrollView::viewportObject() const {
    if (GameObject* v = viewport.get()) return v;
    return owner();
}

bool ScrollView::spans(Span& c, Span& v) const {
    GameObject* contentObj = content.get();
    GameObject* viewObj = viewportObject();
    if (!contentObj || !viewObj) return false;
    Box cb = bounds(worldQuad(*contentObj, uiSize(*contentObj)));
    Box vb = bounds(worldQuad(*viewObj, uiSize(*viewObj)));
    c = {cb.min.x, cb.max.x - cb.min.x};
    v = {vb.min.x, vb.max.x - vb.min.x};
    return c.width - v.width > 1e-6f;
}

float ScrollView::horizontalNormalizedPosition() const {
    Span c, v;
    if (!spans(c, v)) return 0;
    return clamp01((v.left - c.left) / (c.width - v.width));
}

void ScrollView::moveContentTo(float p) {
    Span c, v;
    if (!spans(c, v)) return;
    if (!announced_.known) {
        // The position before the first change is the baseline of the first announcement.
        announced_.known = true;
        announced_.value = horizontalNormalizedPosition();
    }
    const float targetLeft = v.left - clamp01(p) * (c.width - v.width);
    GameObject* contentObj = content.get();
    contentObj->setPosition(contentObj->position() + Vec3{targetLeft - c.left, 0, 0});
}

void ScrollView::setHorizontalNormalizedPosition(float p) {
    moveContentTo(p);
    notifyIfChanged();
}

void ScrollView::dragBy(float dx) {
    if (!scrollingEnabled || dx == 0) return;
    Span c, v;
    if (!spans(c, v)) return;
    // Moving the content right by dx brings its left part into view: the position falls.
    setHorizontalNormalizedPosition((v.left - (c.left + dx)) / (c.width - v.width));
}

void ScrollView::notifyIfChanged() {
    // A change made by a listener is picked up by the loop of the outer call.
    if (announced_.busy) return;
    announced_.busy = true;
    for (int round = 0; round < kMaxAnnouncementRounds; ++round) {
        const float now = horizontalNormalizedPosition();
        if (!announced_.known) {
            announced_.known = true;
            announced_.value = now;
            break;
        }
        if (std::fabs(now - announced_.value) <= kSamePosition) break;
        announced_.value = now;
        onValueChanged.invoke(now);
    }
    announced_.busy = false;
}

} // namespace ld
