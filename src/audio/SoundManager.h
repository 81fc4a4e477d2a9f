// SoundManager: the effect player on the object "Sound". Effects are chosen by slot;
// a new effect cuts off the one playing. Follows the "Sound" setting every physics step.
//
// Effect slots: 0 click (scene change, panel open/close, setting switched, shelf, trash,
// mini-game closed), 1 card turned up, 2 pair matched, 3 cards turned back, 4 endless
// swimmer lifted, 5 endless obstacle hit, 6 sort item placed, 7 sort item returned.
#pragma once

#include "core/Audio.h"
#include "core/Behaviour.h"

#include <memory>
#include <string>
#include <vector>

namespace ld {

class SoundManager : public Behaviour {
    LD_COMPONENT(SoundManager)
public:
    std::vector<std::shared_ptr<AudioClip>> sounds; // index = effect slot
    bool isSoundActive = false;

    // Nothing while sound is off; otherwise stop, set the slot's clip, play.
    // A slot outside the array stops the clip that was playing and plays nothing.
    void PlaySound(int soundId);
    // The same with a clip given by the caller (a fish's voice).
    void PlaySound(std::shared_ptr<AudioClip> clip);

    AudioSource* source() const;
    void fixedUpdate() override;
};

// The SoundManager of the object "Sound", or null.
SoundManager* findSoundManager();
// True when "Sound" exists and its SoundManager has sound on.
bool soundIsOn();
// Plays an effect slot on "Sound" if it exists.
void playEffect(int slot);
// Speaks a line: the clip at `path` + the chosen character's index ("GameCharacter", 0
// the boy, 1 the girl) on the voice source "Sound&MusicManager", while sound is on.
void playVoiceLine(const std::string& path);

} // namespace ld
