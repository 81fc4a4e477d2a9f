// ScreenVoice: says what a screen shows, for a child who cannot read it: one voice line,
// in the chosen character's voice, a moment after the screen opens (the click and the
// scene change settle first). Nothing while sound is off.
#pragma once

#include "core/Behaviour.h"

#include <string>

namespace ld {

class ScreenVoice : public Behaviour {
    LD_COMPONENT(ScreenVoice)
public:
    std::string line;   // the voice line's prefix (the character index follows)
    float delay = 0.6f; // seconds after the screen's first frame

    void start() override;

private:
    Sequence speak();
};

} // namespace ld
