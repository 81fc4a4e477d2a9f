// From the desktop's mouse and touch events to the engine's one pointer.
//
// Coordinates: the window reports mouse positions in window points (origin top-left,
// y down) and touches as 0..1 of the window; the engine wants drawable pixels (which a
// high-DPI screen has more of than points) with the origin at the bottom-left and y up.
//
// The pointer is the mouse or the first finger down; further fingers are ignored until
// the first one lifts. Mouse events that the system makes up from touches are dropped,
// as the touch itself already counts.
#pragma once

#include "core/Engine.h"
#include "core/Math.h"

#include <cstdint>
#include <optional>

namespace ld {

// A mouse position (window points) as engine screen pixels.
Vec2 windowToEngine(Vec2 window, Vec2 windowSize, Vec2 drawableSize);
// A touch position (0..1 of the window, top-left origin) as engine screen pixels.
Vec2 touchToEngine(Vec2 normalized, Vec2 drawableSize);

class PointerTranslator {
public:
    // Positions are engine screen pixels; fromTouch marks events the system synthesized
    // from a touch.
    std::optional<PointerEvent> mouseButton(bool down, Vec2 position, bool fromTouch);
    std::optional<PointerEvent> mouseMotion(Vec2 position, bool fromTouch);
    std::optional<PointerEvent> fingerDown(std::int64_t finger, Vec2 position);
    std::optional<PointerEvent> fingerMotion(std::int64_t finger, Vec2 position);
    std::optional<PointerEvent> fingerUp(std::int64_t finger, Vec2 position);
    // The system took the pointer (focus lost, app sent away): whatever was pressed ends
    // without a release; the next finger down becomes the pointer.
    PointerEvent cancel();

private:
    std::optional<std::int64_t> finger_; // the finger that is the pointer
};

} // namespace ld
