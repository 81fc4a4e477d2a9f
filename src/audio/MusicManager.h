// MusicManager: the music player on the object "Music". Follows the "Music" setting
// every physics step, restarts the main music (slot 0) whenever the source falls
// silent, and glides its volume to full on the menu screens and to one fifth in play.
// While a voice line plays (on the voice source, or a fish's line on the effect player)
// the music ducks under it on every screen: it drops quickly to `duckLevel` of its
// volume, so the words stand out, and glides back once the voice has stopped.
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
    float duckLevel = 0.35f; // share of the volume left while a voice plays
    float duckDown = 6.0f;   // how fast it ducks, share per second (about 0.1 s)
    float duckUp = 1.5f;     // how fast it comes back (about 0.4 s)

    // Nothing while music is off; otherwise stop, set the slot's clip, play.
    void PlaySound(int soundId);

    AudioSource* source() const;
    void fixedUpdate() override;
    // 1.0 on "Menu", "CharacterChooser" and "LevelChooser", 0.2 elsewhere.
    static float targetVolume(const std::string& sceneName);
    // The scene's volume before ducking, and the share ducking leaves of it (1 when no
    // voice plays); the source plays at their product.
    float sceneVolume() const { return level_; }
    float duck() const { return duck_; }

private:
    float level_ = -1; // taken from the source on the first step
    float duck_ = 1;
};

// True while a voice line plays: anything on "Sound&MusicManager", or a spoken clip on
// the effect player "Sound".
bool voiceIsPlaying();

// Plays a music slot on "Music" if it exists.
void playMusic(int slot);

} // namespace ld
