// The UI toolkit: canvases laid over the camera's view, and the elements on them (images,
// raw images, text labels, buttons, a horizontal scroll view, layout groups). This header
// brings in all of them; UISystem, owned by the Engine, dispatches the pointer to buttons
// and scroll views and draws the canvases.
//
// Pointer dispatch (Engine frame step 1, right after the frame's pointer state is set):
//  - hit test: the topmost element that takes pointer hits under the pointer. An element
//    takes hits when it is active, has an enabled Image, RawImage or Text with
//    raycastTarget, and the pointer is inside its world rectangle (and, inside a scroll
//    view's content, inside the viewport). Topmost: the canvas with the higher
//    sortingOrder, then the element later in tree order (drawn later).
//  - press: the pressed button is the hit element or its nearest ancestor with an enabled
//    Button; an interactable one becomes the selected object. The drag goes to the hit
//    element's nearest scroll view (see UIScrollView.h).
//  - held: the drag moves its scroll view; once the pointer is farther than kDragThreshold
//    screen pixels from where it went down, a drag on a scroll view cancels the click.
//  - release: the pressed button is clicked if the release hits the same button and it is
//    still active, enabled and interactable.
//  - a press that lands on an interactable button belongs to the button alone: the world
//    under it (the diver's steering, the fish) asks Input::pointerPressedOutsideUI().
//  A press and a release in one frame are handled in the order they happened (press first
//  when the pointer ends the frame up).
#pragma once

#include "core/Math.h"
#include "core/Ref.h"
#include "core/UIButton.h"
#include "core/UICanvas.h"
#include "core/UIEvent.h"
#include "core/UIImage.h"
#include "core/UILayoutGroup.h"
#include "core/UIRawImage.h"
#include "core/UIRectSize.h"
#include "core/UIScrollView.h"
#include "core/UIText.h"

#include <optional>
#include <vector>

namespace ld {

class GameObject;
class RenderDevice;

// A rectangle in window pixels (origin top-left, y down).
struct ScreenRect {
    Vec2 topLeft;
    Vec2 size;
    Vec2 center() const { return topLeft + size * 0.5f; }
    bool contains(Vec2 p) const {
        return p.x >= topLeft.x && p.x <= topLeft.x + size.x && p.y >= topLeft.y && p.y <= topLeft.y + size.y;
    }
};

class UISystem {
public:
    // Pointer travel (screen pixels) after which a drag on a scroll view is no tap.
    static constexpr float kDragThreshold = 10;

    UISystem();
    ~UISystem();
    UISystem(const UISystem&) = delete;
    UISystem& operator=(const UISystem&) = delete;

    // Dispatches this frame's pointer state (Engine::pointer()) to buttons and scroll views.
    void processPointer();

    // Emits every active canvas's graphics as DrawQuad / DrawText in window pixels: canvases
    // by sortingOrder, elements in tree order. Call after the world is drawn, between the
    // device's beginFrame and endFrame. Draws nothing without a main camera.
    void drawCanvases(RenderDevice& device);

    // Places every canvas over the camera and re-arranges changed layout groups (done by
    // processPointer and drawCanvases; call it to see the layout at once).
    void updateCanvases();

    // The topmost element that takes pointer hits at a screen point (pixels, origin
    // bottom-left, y up, as Engine::pointer()); null when none or without a main camera.
    GameObject* elementAt(Vec2 screenPos) const;
    // The bounding box of an object's rectangle (uiSize) on screen, window pixels; empty
    // without a main camera. Works for any object, on a canvas or not.
    std::optional<ScreenRect> screenRect(const GameObject& obj) const;
    // Where to put the pointer (screen pixels, origin bottom-left) to tap the centre of an
    // object's rectangle; empty without a main camera.
    std::optional<Vec2> tapPoint(const GameObject& obj) const;

    // The event system's currently selected object: the object of the last interactable
    // button that was pressed (a press elsewhere leaves it); null once that object is gone.
    GameObject* selectedObject() const { return selected_.get(); }
    void setSelectedObject(GameObject* obj) { selected_ = Ref<GameObject>(obj); }

    // Whether this frame's press went to an interactable button (false in a frame
    // without a press).
    bool pressTakenByButton() const { return pressTaken_; }

private:
    struct Gesture {
        bool active = false;
        Ref<Button> button;      // the pressed button, if any
        Ref<ScrollView> scroll;  // the scroll view being dragged, if any
        Vec2 pressPos{};         // screen pixels
        Vec2 lastPos{};          // screen pixels
        bool clickable = true;   // false once the press became a drag
    };
    void press(Vec2 pos);
    void move(Vec2 pos);
    void release(Vec2 pos);

    Gesture gesture_;
    Ref<GameObject> selected_;
    bool pressTaken_ = false;
};

} // namespace ld
