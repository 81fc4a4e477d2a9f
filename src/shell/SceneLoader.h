// SceneLoader: every change of scene goes through openScene. It resumes time, clicks,
// may speak a voice line for the place being entered (the area from the level chooser,
// or the aquarium), announces sceneUnloading (the follow camera and the cave of a level
// stop), shows the two-second loading screen and only then loads the scene.
#pragma once

#include "core/Behaviour.h"

#include <string>

namespace ld {

class SceneLoader : public Behaviour {
    LD_COMPONENT(SceneLoader)
public:
    void openScene(const std::string& scene);

private:
    Sequence delayTime(std::string scene);
};

} // namespace ld
