// Tweens (placeholder surface; the tween system fills it in).
#pragma once

namespace ld {

class TweenSystem {
public:
    TweenSystem();
    ~TweenSystem();
    // Advances every running tween by dt seconds of scaled time.
    void advance(float dt);
};

} // namespace ld
