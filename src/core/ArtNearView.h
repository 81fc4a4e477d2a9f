// ArtNearView: on an object whose picture is large and often out of sight (a level's band
// two below the one the diver swims in). The picture is asked for while the main camera's
// view shows it, or closes in on it (kClosingSpeed, along each axis on which the two are
// apart) and is within `ahead` world units of it (made a part at a time:
// ArtPreloader::want), and given back once it has been out of view, the view not closing
// in, for `giveBackAfter` seconds (ArtPreloader::giveBack; a device keeps what it drew in
// its last frames). One that only touches the view's edge is out of view.
#pragma once

#include "core/Behaviour.h"

namespace ld {

class ArtNearView : public Behaviour {
    LD_COMPONENT(ArtNearView)
public:
    float ahead = 3;                          // world units
    float giveBackAfter = 2;                  // seconds
    static constexpr float kClosingSpeed = 1; // world units a second, the least that counts as closing in

    void lateUpdate() override;
    bool wanted() const { return wanted_; }

private:
    bool wanted_ = true; // loaded with the scene where its first view is near
    // How far apart the view and the picture were along x and y at the last frame.
    float lastGx_ = 0, lastGy_ = 0;
    bool started_ = false;
    float away_ = 0; // seconds out of view, the view not closing in
};

} // namespace ld
