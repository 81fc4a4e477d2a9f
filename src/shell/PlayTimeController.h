// PlayTimeController: the grown-ups' play-time limit. It rides on the audio object that
// lives across scene loads, so it counts the game's running time in every scene (real
// time, also while a panel pauses the game; a suspended app runs no frames and so is not
// counted) except on the resting screens: the splash, the grown-ups' corner and "see you
// later". With no limit set ("PlayTimeLimit" 0) nothing is counted.
//
// The count is kept in "PlayTimeUsed" (whole seconds), written every ten seconds, when a
// scene is left and when the app is sent away, so a restart goes on from where it was.
// When it reaches the limit: "PlayTimeOver" is stored at once, the game announces
// playTimeOver (the diver waves goodbye, the savers write what they hold), a voice says
// goodbye, and a few seconds later the game goes to the "SeeYouLater" screen. While
// "PlayTimeOver" is stored, every other scene is left for that screen at once, also
// after a restart; only a grown-up who passes the gate clears it (resetCount).
#pragma once

#include "core/Behaviour.h"

#include <string>

namespace ld {

class PreferencesStore;

class PlayTimeController : public Behaviour {
    LD_COMPONENT(PlayTimeController)
public:
    static constexpr const char* kRestScene = "SeeYouLater";
    static constexpr const char* kCornerScene = "ParentsCorner";
    // How long the goodbye lasts before the calm screen, in real seconds.
    float goodbyeSeconds = 4.0f;
    // How often the count is written while it runs.
    int saveEverySeconds = 10;

    // A grown-up passed the gate: the count starts again from zero.
    static void resetCount(PreferencesStore& store);
    // A new limit in minutes (0: none); the count starts again.
    static void setLimit(PreferencesStore& store, int minutes);
    // Whether scene `name` is one where time is not counted.
    static bool isRestingScene(const std::string& name);

    // Seconds played so far, the part not yet written included.
    double playedSeconds() const;
    bool sayingGoodbye() const { return goodbyeLeft_ >= 0; }

    void awake() override;
    void update() override;
    void onNotification(const Notification& n) override;

private:
    bool inCharge() const;
    void store();
    void timeIsUp();

    double pending_ = 0;      // seconds counted but not yet written
    float goodbyeLeft_ = -1;  // real seconds left of the goodbye, or -1
    std::string leavingFrom_; // the scene being left for the calm screen
};

} // namespace ld
