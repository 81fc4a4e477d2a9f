// EndlessGameClearObstacles: a trigger area at the left edge of an endless game area,
// where obstacles leave the view. An obstacle part (tag "EndlessObstacle") touching it
// takes its whole obstacle with it, so a long game keeps only the obstacles in sight.
#pragma once

#include "core/Behaviour.h"

namespace ld {

class TriggerArea;

class EndlessGameClearObstacles : public Behaviour {
    LD_COMPONENT(EndlessGameClearObstacles)
public:
    void onTriggerEnter(TriggerArea& other) override;
};

} // namespace ld
