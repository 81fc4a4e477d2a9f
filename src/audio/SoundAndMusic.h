// The single-instance audio object: the effect, music, stroke and voice players hang
// under it, and with isPersistant set it lives on across scenes so music and voice
// lines carry over a scene change.
#pragma once

#include "audio/Singleton.h"

namespace ld {

class SoundAndMusic : public Singleton<SoundAndMusic> {
    LD_COMPONENT(SoundAndMusic)
};

} // namespace ld
