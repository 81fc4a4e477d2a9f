// TweenPreset: a tween set up on an object in the scene data and started later by play()
// (the story pages start theirs on a tap). The tween runs on the preset's own object.
#pragma once

#include "core/Component.h"
#include "core/Math.h"
#include "core/Tween.h"

namespace ld {

class TweenPreset : public Component {
    LD_COMPONENT(TweenPreset)
public:
    // position, scale, rotation, alpha or shakeScale; value tweens need a callback and
    // are started from code instead.
    TweenKind kind = TweenKind::position;
    // Position, scale, Euler angles in degrees, or the shake amount per axis.
    Vec3 target{};
    // Target alpha of an alpha preset.
    float alpha = 0;
    // Time, easing, loop, space, delay, name and completion of the tween. A completion
    // is copied as it is with the component: it must not capture pointers into a template.
    TweenOptions options;

    // Starts the tween; false when it was not started. Playing again while it still runs
    // changes nothing (an identical request); after it has ended it runs again from the
    // values the object has then.
    bool play();
    // Stops this preset's kind of tween on the object.
    void stop();
};

} // namespace ld
