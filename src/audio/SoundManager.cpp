/*
 * Plays effects and voice lines through two separate sources, both behind one flag, isSoundActive,
 * which fixedUpdate() copies from the stored setting. The free functions look the player up by
 * name on each call, so they do nothing in a scene without it.
 */
#include "audio/SoundManager.h"

#include "core/Engine.h"
#include "core/GameObject.h"
#include "core/Resources.h"
#include "progress/Keys.h"

namespace ld {

AudioSource* SoundManager::source() const { return gameObject().getComponent<AudioSource>(); }

// Only turns the slot into a clip; a slot out of range leaves it empty, and the overload below
// does the stopping and playing.
void SoundManager::PlaySound(int soundId) {
    if (!isSoundActive) return;
    std::shared_ptr<AudioClip> clip;
    if (soundId >= 0 && soundId < static_cast<int>(sounds.size())) clip = sounds[static_cast<size_t>(soundId)];
    PlaySound(std::move(clip));
}

void SoundManager::PlaySound(std::shared_ptr<AudioClip> clip) {
    if (!isSoundActive) return;
    AudioSource* s = source();
    if (!s) return;
    s->stop();
    s->clip = std::move(clip);
    s->play();
}

void SoundManager::fixedUpdate() { isSoundActive = prefs().getInt(std::string(keys::kSound)) == 1; }

SoundManager* findSoundManager() {
    GameObject* o = findObject("Sound");
    return o ? o->getComponent<SoundManager>() : nullptr;
}

bool soundIsOn() {
    SoundManager* s = findSoundManager();
    return s && s->isSoundActive;
}

void playEffect(int slot) {
    if (SoundManager* s = findSoundManager()) s->PlaySound(slot);
}

void playVoiceLine(const std::string& path) {
    GameObject* voice = findObject("Sound&MusicManager");
    // The voice has its own source but shares the effect player's switch, so without a "Sound"
    // object no line is spoken.
    if (!voice || !soundIsOn()) return;
    if (auto* src = voice->getComponent<AudioSource>()) {
        src->clip = loadClip(path + std::to_string(prefs().getInt(std::string(keys::kGameCharacter))));
        src->play();
    }
}

} // namespace ld
