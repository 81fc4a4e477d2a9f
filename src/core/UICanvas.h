// Canvas: the root of a UI space laid over the main camera's view. The canvas object is
// kept at the camera's (x, y), 10 units in front of it, with scale 0.01, so its children are
// laid out in UI pixels (100 to a world unit) while their world positions are real world
// positions: behaviours may place UI elements by world position and tween world objects
// into UI targets. The engine re-places every canvas each frame (when the pointer is
// dispatched and again right before drawing), and a canvas places itself when it wakes, so
// elements woken after it see it in place.
//
// Canvases draw over every world sprite, in order of sortingOrder (equal orders keep tree
// order), each one's elements in tree order, parents before children. A Canvas below
// another canvas is only part of that canvas: it is neither placed nor sorted by itself.
#pragma once

#include "core/Behaviour.h"

namespace ld {

class Canvas final : public Behaviour {
    LD_COMPONENT(Canvas)
public:
    int sortingOrder = 0; // higher orders draw later (on top) and take pointer hits first

    // Puts the canvas over the main camera's view now (position only when there is a camera).
    void followCamera();
    // True when an ancestor carries a Canvas too.
    bool isNested() const;

    void awake() override { followCamera(); }
    void onEnable() override { followCamera(); }
};

} // namespace ld
