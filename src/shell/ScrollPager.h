// ScrollPager: turns the level chooser's horizontal scroll view into four pages.
//
// While the finger is down the view follows it by itself; the pager only notes, through
// calculatePageValue (bound to the view's value changes), which page's band the view is
// in and on which page the drag began. On release the view glides at 0.75 position units
// per second to a whole page: the page of the band it was left in after a slow release,
// or, after a flick (the last held frame's "Mouse X" motion above 0.25 either way), the
// neighbour of the page where the drag began, in the flick's direction; within a
// thousandth of the page it settles on it exactly. The dot of the page being entered pops
// up; its neighbours shrink away.
//
// Scroll position (0 at page 1, 1 at page 4) bands and rest positions; a page rests
// where it is centred in the view, a whole number of thirds along:
//   page1  <= 0.15 -> 0     page2  <= 0.5 -> 1/3
//   page3  <= 0.8  -> 2/3   page4  above  -> 1
//
// Layout: the scroll view's child 0 / child 0 is the content, whose children 0 to 3 are
// the pages; child 0 of each page is its lock cover. circleBar's children 0 to 3 are the
// dots; child 0 of each dot is its fill, shown at local scale 100 (the fill's rectangle is
// sized for that) and hidden at scale 0.
// Before the first frame page 1 opens, and page i + 1 opens once "GamePlay" + i is 1.
#pragma once

#include "core/Behaviour.h"
#include "core/Easing.h"
#include "core/GameObject.h"

#include <string>

namespace ld {

class ScrollView;

class ScrollPager : public Behaviour {
    LD_COMPONENT(ScrollPager)
public:
    Ref<GameObject> circleBar; // the dot row
    int pageID = 0;             // page (1-4) where the current drag began; 0 when none
    std::string direction = "idle"; // "idle" or the page to glide to, "page1".."page4"

    // Bound to the scroll view's value changes; acts only while the pointer is held.
    void calculatePageValue();

    void start() override;
    void update() override;

    // The page (1-4) whose band holds a scroll position.
    static int pageForPosition(float position);
    // The rest position of page 1-4.
    static float restPosition(int page);

private:
    ScrollView* view() const;
    void tweenDot(int dot, Vec3 scale, float time, Ease easing);
    void dotShow(int dot);
    void dotHide(int dot);

    bool isClick = false;
    float val = 0;
    float calculatedVal = 0;
    float deltaVal = 0;
};

} // namespace ld
