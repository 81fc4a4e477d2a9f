// Button: makes its element (and the elements below it that have no button of their own)
// pressable. A click is a press and a release over the same button; the UI system finds
// the button as the hit element itself or its nearest ancestor with an enabled Button.
// A button that is not interactable still takes the hit (nothing beneath it is pressed)
// but does nothing.
#pragma once

#include "core/Behaviour.h"
#include "core/Math.h"
#include "core/UIEvent.h"

#include <functional>

namespace ld {

class Button : public Behaviour {
    LD_COMPONENT(Button)
public:
    bool interactable() const { return interactable_; }
    void setInteractable(bool on) { interactable_ = on; }

    // Click listeners, called in the order they were added. A listener may load a scene,
    // destroy the button, or add and remove listeners (that counts from the next click).
    void addListener(std::function<void()> fn) { onClick_.addListener(std::move(fn)); }
    void removeAllListeners() { onClick_.removeAllListeners(); }
    int listenerCount() const { return onClick_.listenerCount(); }

    // Clicks the button from code: calls the listeners when it is active, enabled and
    // interactable. Returns whether they were called.
    bool click();

    // While not interactable, the graphics on the button's own object are drawn with
    // their colour multiplied by this (greyed and half transparent).
    bool tintWhenDisabled = true;
    Color disabledTint{0.78f, 0.78f, 0.78f, 0.5f};

private:
    bool interactable_ = true;
    UIEvent<> onClick_;
};

} // namespace ld
