/*
 * Keeps the music source in step with the stored setting and the current scene. fixedUpdate() sets
 * the volume, then starts or stops playback; it also refreshes isMusicActive, the gate PlaySound()
 * checks, so a slot asked for while music is off is dropped, not kept for later. The free
 * functions find their players by object name.
 */
#include "audio/MusicManager.h"

#include "core/Engine.h"
#include "core/GameObject.h"
#include "progress/Keys.h"

#include <algorithm>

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
    const float dt = Time::fixedDeltaTime();
    if (level_ < 0) level_ = s->volume();
    const float target = targetVolume(activeSceneName());
    // Covers a dt share of the remaining gap each step, so the glide slows near its end: from 1.0
    // towards 0.2 with dt 0.02 the first step gives 0.984. The clamp keeps a long step from
    // overshooting.
    level_ += (target - level_) * clamp01(dt);
    if (voiceIsPlaying())
        duck_ = std::max(duckLevel, duck_ - duckDown * dt);
    else
        duck_ = std::min(1.0f, duck_ + duckUp * dt);
    s->setVolume(level_ * duck_);
    if (prefs().getInt(std::string(keys::kMusic)) == 1) {
        if (!s->isPlaying()) PlaySound(0);
        isMusicActive = true;
    } else {
        isMusicActive = false;
        if (s->isPlaying()) s->stop();
    }
}

bool voiceIsPlaying() {
    auto playing = [](const char* name, bool spokenOnly) {
        GameObject* o = findObject(name);
        auto* src = o ? o->getComponent<AudioSource>() : nullptr;
        return src && src->isPlaying() && src->clip && (!spokenOnly || src->clip->spoken);
    };
    return playing("Sound&MusicManager", false) || playing("Sound", true);
}

void playMusic(int slot) {
    GameObject* o = findObject("Music");
    if (auto* m = o ? o->getComponent<MusicManager>() : nullptr) m->PlaySound(slot);
}

} // namespace ld
