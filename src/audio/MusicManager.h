// MusicManager: the music player on the object "Music". Follows the "Music" setting
// every physics step, restarts the main music (slot 0) whenever the source falls
// silent, and glides its volume to full on the menu screens and to one fifth in play.
//
// Music slots: 0 main music, 1 memory and sort games, 2 endless game.
#pragma once

#include "core/Audio.h"
#include "core/Behaviour.h"

#include <memory>
#include <vector>

namespace ld {

class MusicManager : public Behaviour {
    LD_COMPONENT(MusicManager)
public:
    std::vector<std::shared_ptr<AudioClip>> musics; // index = music slot
    bool isMusicActive = false;

    // Nothing while music is off; otherwise stop, set the slot's clip, play.
    void PlaySound(int soundId);

    AudioSource* source() const;
    void fixedUpdate() override;
    // 1.0 on "Menu", "CharacterChooser" and "LevelChooser", 0.2 elsewhere.
    static float targetVolume(const std::string& sceneName);
};

// Plays a music slot on "Music" if it exists.
void playMusic(int slot);

} // namespace ld
