// LoadingController: the loading screen on the object "Loading". Its children are the
// screen's parts; child 1 / child 0 / child 0 is the bar's marker, child 1 / child 0 /
// child 1 the bar's end, child 1 / child 1 the percentage label ("0%" to "100%").
#pragma once

#include "core/Behaviour.h"

namespace ld {

class LoadingController : public Behaviour {
    LD_COMPONENT(LoadingController)
public:
    // Shows the screen and runs the bar (even pace) and the percentage (fast at first)
    // for two seconds.
    void setLoading();
    void textValue(float val);
};

} // namespace ld
