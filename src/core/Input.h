// Input: the pointer, the mouse or the first touch finger, as one plain event type that
// the window and the replay scripts both feed, turned into each frame's pointer state.
// Screen pixels with the origin at the bottom-left corner and y up.
#pragma once

#include "core/Math.h"

#include <vector>

namespace ld {

struct PointerEvent {
    enum class Type {
        down,
        move,
        up,
        // The system took the finger (a call, a gesture, the window lost focus): the
        // press ends without a release, so nothing is clicked or dropped. A down and
        // a cancel that arrive in the same frame make no press at all.
        cancel,
    };
    Type type;
    float x = 0, y = 0; // unused for cancel
};

// A press and a release inside one frame count as both pressed and released.
struct PointerState {
    bool pressed = false;   // went down this frame
    bool held = false;      // down at the end of this frame
    bool released = false;  // went up this frame
    bool cancelled = false; // a press ended by the system this frame (never with released)
    Vec2 position{};        // where it was last seen
    float motionX = 0;      // horizontal movement while held this frame, pixels x 0.1
};

class PointerInput {
public:
    void queue(PointerEvent e) { pending_.push_back(e); }
    // Turns the events queued since the last frame into this frame's state.
    void beginFrame();
    const PointerState& state() const { return state_; }

private:
    std::vector<PointerEvent> pending_;
    PointerState state_;
    bool down_ = false;
};

// Short accessors for behaviours, on the current engine's pointer.
namespace Input {
bool pointerPressed();
// Pressed this frame somewhere other than on an interactable button: what the finger
// does in the world itself (steering, touching), so that a press on a button is the
// button's alone.
bool pointerPressedOutsideUI();
bool pointerHeld();
bool pointerReleased();
Vec2 pointerPosition();
float pointerMotionX();
} // namespace Input

} // namespace ld
