// LevelChooserAnimManager: sets the level chooser's fish swimming before its first frame.
#pragma once

#include "core/Behaviour.h"
#include "core/GameObject.h"

namespace ld {

class LevelChooserAnimManager : public Behaviour {
    LD_COMPONENT(LevelChooserAnimManager)
public:
    Ref<GameObject> fishGroup; // each child has an Animator with the trigger "swim"

    void start() override;
};

} // namespace ld
