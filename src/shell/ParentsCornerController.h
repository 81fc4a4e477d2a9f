// ParentsCornerController: the grown-ups' corner, reached only through the gate. The
// sound switches are the usual SoundAndMusicController's; this behaviour runs the rest:
// the language ("GameLanguage" "en" or "tr"; the scene is built again in the new
// language), the play-time limit (off, 15, 30 or 60 minutes; PlayTimeController), the
// child's progress at a glance (fish and hidden objects per area, coins), and the reset
// of all progress with its way back (ProgressCopy), each after a yes-or-no question.
//
// Every control shows its choice by a picture (the chosen button lit, the others dimmed)
// and a voice line says what the question asks. The corner's greeting is the sound
// switches' greeting clip, set in the scene.
#pragma once

#include "core/Behaviour.h"
#include "core/GameObject.h"
#include "core/Ref.h"

#include <array>
#include <string>

namespace ld {

class Text;

class ParentsCornerController : public Behaviour {
    LD_COMPONENT(ParentsCornerController)
public:
    static constexpr std::array<int, 4> kLimits = {0, 15, 30, 60}; // minutes; 0 = no limit
    static constexpr int kAreaCount = 4;

    std::array<Ref<GameObject>, 2> languageButtons; // English, Turkish
    std::array<Ref<GameObject>, kLimits.size()> limitButtons;
    std::array<Ref<Text>, kAreaCount> fishCounts;   // "7/10"
    std::array<Ref<Text>, kAreaCount> objectCounts; // "2/3"
    Ref<Text> coinCount;
    Ref<GameObject> bringBackButton; // shown while a kept copy exists
    Ref<GameObject> confirmPanel;    // the yes-or-no question
    Ref<GameObject> resetPicture;    // on the question: what yes does
    Ref<GameObject> bringBackPicture;

    void start() override;

    void chooseLanguage(const std::string& language);
    void chooseLimit(int index);
    void askReset();
    void askBringBack();
    // Yes and no of the question.
    void confirm();
    void cancel();
    // Reads the keys and shows them.
    void refresh();

    enum class Asking { nothing, reset, bringBack };
    Asking asking() const { return asking_; }

private:
    void ask(Asking what);
    Asking asking_ = Asking::nothing;
};

} // namespace ld
