/*
 * Plays one clip of a list at a time on this object's AudioSource, as long as the polled sound
 * setting is on.
 */
#include "level/OtherSounds.h"

#include "core/Engine.h"
#include "core/GameObject.h"
#include "progress/Keys.h"

namespace ld {

void OtherSounds::PlaySound(int soundId) {
    if (!isSoundActive) return;
    AudioSource* s = gameObject().getComponent<AudioSource>();
    if (!s) return;
    s->stop();
    // An id outside the list, negative ones included, clears the clip.
    s->clip = soundId >= 0 && soundId < static_cast<int>(sounds.size()) ? sounds[static_cast<size_t>(soundId)]
                                                                       : nullptr;
    s->play();
}

void OtherSounds::fixedUpdate() { isSoundActive = prefs().getInt(std::string(keys::kSound)) == 1; }

} // namespace ld
