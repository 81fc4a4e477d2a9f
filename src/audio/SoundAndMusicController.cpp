/*
 * Turns presses on the two switches into stored settings and matching button faces, and speaks two
 * greeting clips in a row. awake() brings settings and faces into line and may switch the
 * SoundManager on; start() relies on that when it decides whether to greet. Later presses toggle
 * the stored value first and draw the faces from the result.
 */
#include "audio/SoundAndMusicController.h"

#include "audio/SoundManager.h"
#include "core/Engine.h"
#include "core/GameObject.h"
#include "core/Log.h"
#include "core/UIImage.h"
#include "progress/Keys.h"

namespace ld {

namespace {
const std::string kMusicKey(keys::kMusic);
const std::string kSoundKey(keys::kSound);
} // namespace

void SoundAndMusicController::showFaces(Button* button, bool on) {
    if (!button) return;
    button->setInteractable(on);
    GameObject* face = button->gameObject().child(0);
    if (!face) return;
    if (auto* b = face->getComponent<Button>()) b->setInteractable(!on);
    // While the setting is on the face must stop taking raycasts, or it would swallow presses
    // meant for the main button beneath.
    if (auto* img = face->getComponent<Image>()) img->raycastTarget = !on;
}

void SoundAndMusicController::awake() {
    auto& p = prefs();
    if (p.hasKey(kMusicKey))
        showFaces(musicBtn.get(), p.getInt(kMusicKey) == 1);
    else
        p.setInt(kMusicKey, 1);

    if (p.hasKey(kSoundKey) && p.getInt(kSoundKey) != 1) {
        showFaces(soundBtn.get(), false);
        return;
    }
    if (p.hasKey(kSoundKey))
        showFaces(soundBtn.get(), true);
    else
        p.setInt(kSoundKey, 1);
    // Set by hand because the SoundManager reads the setting only in its physics step, which may
    // come too late for the check in start().
    if (SoundManager* s = findSoundManager()) s->isSoundActive = true;
}

void SoundAndMusicController::start() {
    if (soundIsOn()) startSequence(playSounds());
}

Sequence SoundAndMusicController::playSounds() {
    GameObject* voice = findObject("Sound&MusicManager");
    Ref<AudioSource> src(voice ? voice->getComponent<AudioSource>() : nullptr);
    co_await wait(0.25f);
    if (!src) co_return;
    src->clip = clip1;
    src->play();
    // With a 2 s clip1 the second clip starts 2.5 s after the sequence began. The voice object may
    // be gone after any wait, hence the repeated check.
    co_await wait((clip1 ? clip1->length : 0.0f) + 0.25f);
    if (!src) co_return;
    src->clip = clip2;
    src->play();
}

void SoundAndMusicController::setMusic() {
    const int v = toggleSetting(prefs(), keys::kMusic);
    showFaces(musicBtn.get(), v == 1);
    playEffect(0);
}

void SoundAndMusicController::setSound() {
    const int v = toggleSetting(prefs(), keys::kSound);
    showFaces(soundBtn.get(), v == 1);
    debugLog("Sound: " + std::to_string(prefs().getInt(kSoundKey)));
    if (v == 1)
        if (SoundManager* s = findSoundManager()) {
            s->isSoundActive = true;
            s->PlaySound(0);
        }
}

} // namespace ld
