// OtherSounds: the stroke player on the object "Other". The diver's swim stroke plays
// here so that it never cuts off an effect on the effect player. Follows the "Sound"
// setting every physics step. Slot 0 is the swim stroke.
#pragma once

#include "core/Audio.h"
#include "core/Behaviour.h"

#include <memory>
#include <vector>

namespace ld {

class OtherSounds : public Behaviour {
    LD_COMPONENT(OtherSounds)
public:
    std::vector<std::shared_ptr<AudioClip>> sounds;
    bool isSoundActive = false;

    void PlaySound(int soundId);
    void fixedUpdate() override;
};

} // namespace ld
