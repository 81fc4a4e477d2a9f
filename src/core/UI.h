// The UI toolkit (placeholder surface; the UI system fills it in).
#pragma once

namespace ld {

class UISystem {
public:
    UISystem();
    ~UISystem();
    // Dispatches this frame's pointer state to buttons and scroll views.
    void processPointer();
};

} // namespace ld
