#include "shell/LoadingController.h"

#include "core/GameObject.h"
#include "core/Resources.h"
#include "core/Tween.h"
#include "core/UIText.h"

#include <cmath>

namespace ld {

void LoadingController::setLoading() {
    GameObject& self = gameObject();
    for (auto& c : self.children()) c->setActive(true);
    GameObject* bar = self.child(1) ? self.child(1)->child(0) : nullptr;
    if (bar && bar->child(0) && bar->child(1)) {
        TweenOptions o;
        o.time = 2.0f;
        o.easing = Ease::linear;
        // The marker and the end share a parent, and the canvas follows the camera for as
        // long as the screen shows: a world target taken now would be left behind.
        Tween::moveLocalTo(bar->child(0), bar->child(1)->localPosition(), o);
    }
    Ref<LoadingController> me(this);
    TweenOptions v;
    v.time = 2.0f;
    v.easing = Ease::easeOutExpo;
    Tween::valueTo(&self, 0, 100, [me](float x) {
        if (me) me->textValue(x);
    }, v);
}

void LoadingController::textValue(float val) {
    GameObject* row = gameObject().child(1);
    GameObject* label = row ? row->child(1) : nullptr;
    auto* t = label ? label->getComponent<Text>() : nullptr;
    if (!t) return;
    // Where the percent sign goes is the language's: "97%" in English, "%97" in Turkish.
    const std::string number = std::to_string(static_cast<int>(std::ceil(val)));
    std::string shown = uiText("loading.percent");
    const auto at = shown.find("{n}");
    t->text = at == std::string::npos ? number + "%" : shown.replace(at, 3, number);
}

} // namespace ld
