// Notifications: how one subsystem tells every other that something happened without
// knowing who cares. The shell's panels say that the game was paused or resumed, the
// scene loader that the scene is about to go, the platform that the app is leaving the
// foreground or that the screen changed its shape; the diver, the fish, the camera, the
// cave, the corner elements and the savers answer in their own behaviours.
//
// Engine::notify() delivers at once, in tree order (the active scene, then the
// persistent objects), to every behaviour that has woken and whose object is live,
// enabled or not and active or not: a diver switched off by a panel still hears that
// the panel closed. The tree may change during delivery; objects added meanwhile are not
// told, objects destroyed meanwhile are skipped.
#pragma once

#include <string>

namespace ld {

struct Notification {
    enum class Kind {
        panelOpened,    // a modal panel shows and the game is paused; `detail` the panel's name
        panelClosed,    // every panel closed; the game runs again
        sceneUnloading, // a scene change has begun (the loading screen shows); `detail` the next scene
        appSuspending,  // the app leaves the foreground and may be killed without warning: save now
        appResuming,    // back in the foreground
        screenResized,  // the screen has a new size in pixels (a resized window, full screen, a
                        // turned phone); Engine::screenWidth/screenHeight give it already
        playTimeOver,   // the grown-ups' play-time limit ran out: the diver says goodbye and
                        // every saver writes what it holds now, as for appSuspending
    };
    Kind kind;
    std::string detail;
};

} // namespace ld
