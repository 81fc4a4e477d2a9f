#include "audio/MusicManager.h"

#include "core/Engine.h"
#include "core/GameObject.h"
#include "progress/Keys.h"

namespace ld {

AudioSource* MusicManager::source() const { return gameObject().getComponent<AudioSource>(); }

void MusicManager::PlaySound(int soundId) {
    if (!isMusicActive) return;
    AudioSource* s = source();
    if (!s) return;
    s->stop();
    s->clip = soundId >= 0 && soundId < static_cast<int>(musics.size()) ? musics[static_cast<size_t>(soundId)]
                                                                       : nullptr;
    s->play();
}

float MusicManager::targetVolume(const std::string& scene) {
    return scene == "Menu" || scene == "CharacterChooser" || scene == "LevelChooser" ? 1.0f : 0.2f;
}

void MusicManager::fixedUpdate() {
    AudioSource* s = source();
    if (!s) return;
    const float target = targetVolume(activeSceneName());
    const float t = clamp01(Time::fixedDeltaTime());
    s->setVolume(s->volume() + (target - s->volume()) * t);
    if (prefs().getInt(std::string(keys::kMusic)) == 1) {
        if (!s->isPlaying()) PlaySound(0);
        isMusicActive = true;
    } else {
        isMusicActive = false;
        if (s->isPlaying()) s->stop();
    }
}

void playMusic(int slot) {
    GameObject* o = findObject("Music");
    if (auto* m = o ? o->getComponent<MusicManager>() : nullptr) m->PlaySound(slot);
}

} // namespace ld
