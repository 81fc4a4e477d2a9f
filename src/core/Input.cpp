/*
 * Folds the events queued since the last frame, in arrival order, into one pointer state that
 * behaviours read through the current engine. Whether the pointer is down carries over between
 * frames, while presses, releases, cancels and motion start afresh on each beginFrame call.
 */
#include "core/Input.h"

#include "core/Engine.h"
#include "core/UI.h"

namespace ld {

void PointerInput::beginFrame() {
    PointerState& s = state_;
    s.pressed = false;
    s.released = false;
    s.cancelled = false;
    s.motionX = 0;
    for (const auto& e : pending_) {
        if (e.type == PointerEvent::Type::cancel) {
            // A press of this very frame never happened; an older one just ends.
            if (down_ && !s.pressed) s.cancelled = true;
            s.pressed = false;
            down_ = false;
            continue;
        }
        Vec2 p{e.x, e.y};
        // Measured before position is overwritten below: moving from x 100 to 130 while down adds
        // 3. A down event adds nothing, since its jump from the last position is no drag.
        if (down_ && e.type != PointerEvent::Type::down) s.motionX += (p.x - s.position.x) * 0.1f;
        switch (e.type) {
        case PointerEvent::Type::down:
            if (!down_) s.pressed = true;
            down_ = true;
            break;
        case PointerEvent::Type::move: break;
        case PointerEvent::Type::up:
            // An up with no press before it, such as one following a cancel, reports no release.
            if (down_) s.released = true;
            down_ = false;
            break;
        case PointerEvent::Type::cancel: break;
        }
        s.position = p;
    }
    pending_.clear();
    s.held = down_;
}

namespace Input {
bool pointerPressed() { return Engine::current().pointer().pressed; }
bool pointerPressedOutsideUI() {
    Engine& e = Engine::current();
    return e.pointer().pressed && !e.ui().pressTakenByButton();
}
bool pointerHeld() { return Engine::current().pointer().held; }
bool pointerReleased() { return Engine::current().pointer().released; }
Vec2 pointerPosition() { return Engine::current().pointer().position; }
float pointerMotionX() { return Engine::current().pointer().motionX; }
} // namespace Input

} // namespace ld
