// StoryNarrator: reads the picture story out, so a child who cannot read follows it.
// Each caption is spoken once, in the chosen character's voice, as soon as it can be
// seen: its object is shown and the story has reached the caption's step (a page that
// lies under another already counts as shown, so the step says when it is uncovered).
// A new caption cuts off the one before, as every voice line does.
#pragma once

#include "core/Behaviour.h"
#include "core/GameObject.h"

#include <string>
#include <vector>

namespace ld {

class CinematicController;

class StoryNarrator : public Behaviour {
    LD_COMPONENT(StoryNarrator)
public:
    struct Caption {
        Ref<GameObject> words; // the caption's object
        int step = 1;          // the story step from which it is uncovered
        std::string line;      // its voice line's prefix (the character index follows)
        bool spoken = false;
    };
    Ref<CinematicController> story;
    std::vector<Caption> captions;

    void update() override;
    // Stops the caption being spoken (the child left the story).
    void silence();
};

} // namespace ld
