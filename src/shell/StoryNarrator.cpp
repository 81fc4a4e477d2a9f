/*
 * Each frame plays the captions newly due, in list order, so when several fall due together the
 * last one is heard.
 */
#include "shell/StoryNarrator.h"

#include "audio/SoundManager.h"
#include "core/Audio.h"
#include "core/Engine.h"
#include "shell/CinematicController.h"

namespace ld {

void StoryNarrator::update() {
    CinematicController* cine = story.get();
    if (!cine) return;
    for (Caption& c : captions) {
        GameObject* w = c.words.get();
        if (c.spoken || !w || !w->activeInHierarchy() || cine->page < c.step) continue;
        c.spoken = true;
        playVoiceLine(c.line);
    }
}

// Leaves the spoken flags as they are, so a silenced caption is not started again.
void StoryNarrator::silence() {
    if (GameObject* voice = findObject("Sound&MusicManager"))
        if (auto* src = voice->getComponent<AudioSource>()) src->stop();
}

} // namespace ld
