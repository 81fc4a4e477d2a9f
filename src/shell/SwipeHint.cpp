#include "shell/SwipeHint.h"

#include "core/Easing.h"
#include "core/Engine.h"
#include "core/UIImage.h"
#include "shell/ScrollPager.h"
#include "shell/StoryKeys.h"

#include <algorithm>
#include <cmath>

namespace ld {

void SwipeHint::start() {
    GameObject* h = hand.get();
    if (!h) return;
    base_ = h->localPosition();
    if (prefs().getInt(std::string(keys::kSwipeHintSeen)) == 1) {
        h->setActive(false);
        setEnabled(false);
        return;
    }
    h->setActive(true);
}

bool SwipeHint::showing() const {
    GameObject* h = hand.get();
    return h && h->activeInHierarchy();
}

void SwipeHint::finish() {
    prefs().setInt(std::string(keys::kSwipeHintSeen), 1);
    if (GameObject* h = hand.get()) h->setActive(false);
    setEnabled(false);
}

void SwipeHint::update() {
    GameObject* h = hand.get();
    if (!h) return;
    if (ScrollPager* p = pager.get(); p && p->direction != "idle") {
        finish();
        return;
    }
    // Unscaled: the hint is part of the screen, not of a game that a panel could pause.
    t_ += Time::unscaledDeltaTime();
    const float cycle = glideSeconds + restSeconds;
    const float u = std::clamp(std::fmod(t_, cycle) / glideSeconds, 0.0f, 1.0f);
    const float k = ease(Ease::easeInOutQuad, u);
    h->setLocalPosition({base_.x + travel * (0.5f - k), base_.y, base_.z});
    // In at the start, out at the end of each glide.
    const float alpha = std::min({1.0f, u * 5, (1 - u) * 5});
    if (auto* img = h->getComponent<Image>()) img->color.a = alpha;
}

} // namespace ld
