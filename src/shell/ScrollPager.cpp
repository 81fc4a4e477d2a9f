#include "shell/ScrollPager.h"

#include "core/Engine.h"
#include "core/Tween.h"
#include "core/UIScrollView.h"
#include "progress/Keys.h"

#include <cmath>

namespace ld {

namespace {
constexpr float kGlideSpeed = 0.75f;    // position units per second
constexpr float kFlick = 0.25f;         // "Mouse X" motion of the last held frame
constexpr float kArrived = 0.001f;
constexpr int kPages = 4;

// "page1".."page4" -> 1..4; anything else 0.
int pageNumber(const std::string& name) {
    if (name.size() == 5 && name.compare(0, 4, "page") == 0 && name[4] >= '1' && name[4] <= '4') return name[4] - '0';
    return 0;
}
std::string pageName(int page) { return "page" + std::to_string(page); }
} // namespace

int ScrollPager::pageForPosition(float p) {
    if (p <= 0.15f) return 1;
    if (p <= 0.5f) return 2;
    if (p <= 0.8f) return 3;
    return 4;
}

// Page p of n lies (p - 1) / (n - 1) of the way along the scroll range, where its centre
// meets the view's centre.
float ScrollPager::restPosition(int page) {
    if (page < 1 || page > kPages) return 0.0f;
    return static_cast<float>(page - 1) / static_cast<float>(kPages - 1);
}

ScrollView* ScrollPager::view() const { return gameObject().getComponent<ScrollView>(); }

void ScrollPager::tweenDot(int dot, Vec3 scale, float time, Ease easing) {
    GameObject* bar = circleBar.get();
    GameObject* d = bar ? bar->child(dot) : nullptr;
    if (GameObject* fill = d ? d->child(0) : nullptr) {
        TweenOptions o;
        o.time = time;
        o.easing = easing;
        Tween::scaleTo(fill, scale, o);
    }
}

void ScrollPager::dotShow(int dot) { tweenDot(dot, {100, 100, 100}, 0.5f, Ease::easeOutElastic); }

void ScrollPager::dotHide(int dot) { tweenDot(dot, {0, 0, 0}, 0.25f, Ease::easeOutExpo); }

void ScrollPager::start() {
    GameObject* viewport = gameObject().child(0);
    GameObject* content = viewport ? viewport->child(0) : nullptr;
    auto lockOf = [content](int page) -> GameObject* {
        GameObject* p = content ? content->child(page - 1) : nullptr;
        return p ? p->child(0) : nullptr;
    };
    if (GameObject* lock = lockOf(1)) lock->setActive(false);
    for (int i = 1; i <= 3; ++i)
        if (prefs().getInt(keys::levelDone(i)) == 1)
            if (GameObject* lock = lockOf(i + 1)) lock->setActive(false);
}

void ScrollPager::calculatePageValue() {
    if (!isClick) return;
    ScrollView* sv = view();
    if (!sv) return;
    val = sv->horizontalNormalizedPosition();
    const int page = pageForPosition(val);
    if (pageNumber(direction) == page) return;
    if (pageID == 0) pageID = page;
    direction = pageName(page);
    dotShow(page - 1);
    if (page > 1) dotHide(page - 2);
    if (page < 4) dotHide(page);
}

void ScrollPager::update() {
    if (Input::pointerHeld()) {
        isClick = true;
        deltaVal = Input::pointerMotionX();
        return;
    }
    if (direction == "idle") return;
    isClick = false;
    if (Input::pointerReleased()) {
        if (std::fabs(deltaVal) > kFlick) {
            const bool left = deltaVal < 0; // the finger moved left: on to the next page
            if (left && pageID >= 1 && pageID <= 3) direction = pageName(pageID + 1);
            if (!left && pageID >= 2 && pageID <= 4) direction = pageName(pageID - 1);
        }
        pageID = 0;
    }
    ScrollView* sv = view();
    const int target = pageNumber(direction);
    if (!sv || target == 0) return;
    calculatedVal = sv->horizontalNormalizedPosition();
    const float rest = restPosition(target);
    sv->setHorizontalNormalizedPosition(moveTowards(calculatedVal, rest, kGlideSpeed * Time::deltaTime()));
    if (std::fabs(sv->horizontalNormalizedPosition() - rest) <= kArrived) {
        // Arrived: on the rest itself, so that the page is centred to the pixel on any
        // screen (a thousandth of the scroll range is several pixels on a wide one).
        sv->setHorizontalNormalizedPosition(rest);
        direction = "idle";
        for (int d = 0; d < 4; ++d) {
            if (d == target - 1)
                dotShow(d);
            else
                dotHide(d);
        }
    }
}

} // namespace ld
