// CinematicController: the picture story told in three layered pages that the child
// taps through, ending in the first level.
//
//   step 1  page1 shown; taps 1-3 reveal its parts, the third brings page2 over it.
//           The scene calls closePage: page1 fades away, then step 2 (page3 under page2).
//   step 2  the first tap fades page2 away; the fade's end moves on to step 3.
//   step 3  the first tap plays page3's preset and shows its last part; the scene calls
//           closePanel to move on to step 4.
//   step 4  every tap opens "GamePlay1" through the SceneLoader of the main camera.
//
// Parts of the pages (child paths from the page object):
//   page1/2    a picture with a tween preset; its child 0 shows on tap 1, and gives way
//              to its child 1 on tap 2
//   page1/1/1  shown on tap 2
//   page1/0/2  a tween preset played on tap 3
//   page3/0    a tween preset played on the first tap of step 3
//   page3/1    shown on the first tap of step 3
// Extra taps are ignored; the story never goes back.
#pragma once

#include "core/Behaviour.h"
#include "core/GameObject.h"

namespace ld {

class CinematicController : public Behaviour {
    LD_COMPONENT(CinematicController)
public:
    int page = 1;       // the story step, 1 to 4
    int clickCount = 0; // taps seen on the current step
    Ref<GameObject> page1;
    Ref<GameObject> page2; // shown over page1
    Ref<GameObject> page3; // shown once page1 has closed

    // Bound to the story's tap target.
    void next();
    // Closes the first page (step 1 only).
    void closePage();
    // Moves the story on to its next step.
    void closePanel();

private:
    void fadeThenClose(GameObject* pageObject);
};

} // namespace ld
