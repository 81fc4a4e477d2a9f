#include "core/UIButton.h"

#include <memory>

namespace ld {

bool Button::click() {
    if (!interactable_ || !isActiveAndEnabled()) return false;
    // A listener may remove this component; keep it alive until the listeners are done.
    auto keep = shared_from_this();
    onClick_.invoke();
    return true;
}

} // namespace ld
