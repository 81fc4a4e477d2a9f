/*
 * Plays one voice line per start, after the set delay.
 */
#include "shell/ScreenVoice.h"

#include "audio/SoundManager.h"

namespace ld {

void ScreenVoice::start() { startSequence(speak()); }

Sequence ScreenVoice::speak() {
    co_await wait(delay);
    playVoiceLine(line);
}

} // namespace ld
