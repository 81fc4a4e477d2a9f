// ScrollView: a horizontal scroll view. Its viewport is the visible window (the `viewport`
// object's rectangle, or the scroll view's own); `content` is a wider element that slides
// sideways behind it. The position is normalized: 0 with the content's left edge at the
// viewport's left edge, 1 with the right edges together; it always stays within 0..1.
//
// Dragging: a press whose topmost hit lies inside the scroll view (or, when nothing takes
// the hit, a press inside its viewport) starts a drag; while the pointer is held the content
// follows the finger 1:1 in pixels (the normalized position changes by the travel divided by
// contentWidth - viewportWidth). There is no inertia and no elastic edge. While
// `scrollingEnabled` is off, drags do not move it (code still may). Once a drag has
// travelled more than the drag threshold (UISystem::kDragThreshold), the release clicks no
// button, so a swipe over the pages does not press a level button.
//
// onValueChanged is called with the new position whenever it changes: by a drag, by
// setHorizontalNormalizedPosition, or (noticed when the pointer is next dispatched) by
// anything else that moved the content or resized the rectangles.
//
// Content outside the viewport takes no pointer hits and is not drawn when it lies wholly
// outside; a partly visible element is drawn whole (the renderer has no clipping).
#pragma once

#include "core/Behaviour.h"
#include "core/GameObject.h"
#include "core/Ref.h"
#include "core/UIEvent.h"

namespace ld {

class ScrollView : public Behaviour {
    LD_COMPONENT(ScrollView)
public:
    Ref<GameObject> content;
    Ref<GameObject> viewport;     // empty: the scroll view's own rectangle
    bool scrollingEnabled = true; // off: drags leave the content where it is
    UIEvent<float> onValueChanged;

    // 0 when there is no content or it is not wider than the viewport.
    float horizontalNormalizedPosition() const;
    // Moves the content to position p (clamped to 0..1); calls onValueChanged on a change.
    void setHorizontalNormalizedPosition(float p);
    // Moves the content sideways by dx world units as a drag does (clamped at the ends);
    // ignored while scrolling is off.
    void dragBy(float dx);

    // The viewport's object: `viewport`, or this object.
    GameObject* viewportObject() const;
    // Calls onValueChanged if the position differs from the one last announced.
    void notifyIfChanged();

private:
    struct Span {
        float left = 0, width = 0;
    };
    bool spans(Span& contentSpan, Span& viewSpan) const;
    void moveContentTo(float p);

    // Announcement bookkeeping; a copy starts afresh.
    struct Announced {
        Announced() = default;
        Announced(const Announced&) {}
        Announced& operator=(const Announced&) = delete;
        bool known = false;
        bool busy = false;
        float value = 0;
    };
    Announced announced_;
};

} // namespace ld
