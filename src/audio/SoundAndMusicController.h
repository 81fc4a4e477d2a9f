// SoundAndMusicController: the music and sound switches of the menu, and the greeting.
// Each switch is a button whose child 0 is its "off" face: a second button with an image
// lying over it. While a setting is on the main button takes the press; while it is off
// the off face does. Both are bound to the same toggle.
// The first time it is created it switches music and sound on ("Music" = 1, "Sound" = 1).
#pragma once

#include "core/Audio.h"
#include "core/Behaviour.h"
#include "core/GameObject.h"
#include "core/UIButton.h"

#include <memory>

namespace ld {

class SoundAndMusicController : public Behaviour {
    LD_COMPONENT(SoundAndMusicController)
public:
    Ref<Button> musicBtn;
    Ref<Button> soundBtn;
    std::shared_ptr<AudioClip> clip1;
    std::shared_ptr<AudioClip> clip2;

    void awake() override;
    void start() override;
    void setMusic();
    void setSound();

    // Shows the faces of a switch for on or off.
    static void showFaces(Button* button, bool on);

private:
    Sequence playSounds();
};

} // namespace ld
