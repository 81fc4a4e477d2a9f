// SwipeHint: a hand that glides across the level chooser's pages, from right to left,
// fading in and out, to show a child that the pages can be swiped. It shows until the
// child has swiped once (the pager leaves "idle"); that is remembered ("SwipeHintSeen"
// = 1), and later visits show no hand.
#pragma once

#include "core/Behaviour.h"
#include "core/GameObject.h"

namespace ld {

class ScrollPager;

class SwipeHint : public Behaviour {
    LD_COMPONENT(SwipeHint)
public:
    Ref<ScrollPager> pager;
    Ref<GameObject> hand; // an image; its local position and alpha are driven here
    float travel = 700;   // UI pixels the hand glides
    float glideSeconds = 1.4f;
    float restSeconds = 0.8f;

    void start() override;
    void update() override;

    bool showing() const;

private:
    void finish();

    float t_ = 0;
    Vec3 base_{};
};

} // namespace ld
