// Easing curves: progress over normalized time. Each takes t in 0..1 (values outside are
// clamped) and returns the progress, 0 at t = 0 and 1 at t = 1; elastic, back and spring
// overshoot in between. The formulas are the classic Penner curves.
// Scene data names curves by the names below ("easeOutExpo", "linear", ...).
#pragma once

#include <optional>
#include <string_view>

namespace ld {

enum class Ease {
    linear,
    easeInQuad,
    easeOutQuad,
    easeInOutQuad,
    easeInCubic,
    easeOutCubic,
    easeInOutCubic,
    easeInQuart,
    easeOutQuart,
    easeInOutQuart,
    easeInQuint,
    easeOutQuint,
    easeInOutQuint,
    easeInSine,
    easeOutSine,
    easeInOutSine,
    easeInExpo,
    easeOutExpo,
    easeInOutExpo,
    easeInCirc,
    easeOutCirc,
    easeInOutCirc,
    easeInBounce,
    easeOutBounce,
    easeInOutBounce,
    easeInBack,
    easeOutBack,
    easeInOutBack,
    easeInElastic,
    easeOutElastic,
    easeInOutElastic,
    spring,
};

// Progress of curve `e` at normalized time t.
float ease(Ease e, float t);

// The curve's name as scene data writes it, e.g. "easeOutExpo".
const char* easeName(Ease e);
// The curve of that name (letter case ignored), or nothing.
std::optional<Ease> findEase(std::string_view name);
// The curve of that name; an unknown name gives linear and a debug log line.
Ease easeByName(std::string_view name);
// Progress of the named curve at t (see easeByName for unknown names).
float ease(std::string_view name, float t);

} // namespace ld
