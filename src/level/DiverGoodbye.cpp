#include "level/DiverGoodbye.h"

#include "core/Animation.h"
#include "core/GameObject.h"
#include "core/Time.h"
#include "core/Tween.h"
#include "level/PlayerMove.h"

#include <cmath>
#include <numbers>

namespace ld {

void DiverGoodbye::onNotification(const Notification& n) {
    if (n.kind != Notification::Kind::playTimeOver || waving_) return;
    waving_ = true;
    GameObject& diver = gameObject();
    if (auto* move = diver.getComponent<PlayerMove>()) move->setEnabled(false);
    // The paddling would turn the arm back every frame.
    if (auto* anim = diver.getComponent<Animator>()) anim->setEnabled(false);
    Tween::stopAll(&diver);
    // Upright, head up, whichever way the diver faced.
    const float facing = diver.localScale().x < 0 ? -1.0f : 1.0f;
    Tween::rotateTo(&diver, {0, 0, uprightDegrees * facing},
                    {.time = 0.6f, .easing = Ease::easeOutQuad, .space = TweenSpace::local});
}

void DiverGoodbye::update() {
    if (!waving_) return;
    phase_ += Time::unscaledDeltaTime() * wavesPerSecond * 2.0f * std::numbers::pi_v<float>;
    // The arm up over the head, swinging from side to side.
    if (GameObject* arm = gameObject().child(armChild))
        arm->setLocalEulerAngles({0, 0, 150.0f + std::sin(phase_) * waveDegrees});
}

} // namespace ld
