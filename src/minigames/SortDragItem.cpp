/*
 * Moves one item through pick-up, drag and drop. update claims the controller's shared dragObject,
 * which keeps other items from being picked up, and follows the pointer; the trigger callbacks
 * keep insideFlag current, and drop reads it to choose between settling and returning. Both
 * endings are timed sequences that put status back to idle when the item is at its start, and only
 * settling calls setScore.
 */
#include "minigames/SortDragItem.h"

#include "audio/SoundManager.h"
#include "core/Camera.h"
#include "core/Engine.h"
#include "core/Physics.h"
#include "core/Tween.h"
#include "minigames/SortController.h"

namespace ld {

namespace {
constexpr float kSlideTime = 0.1f; // onto the slot
constexpr float kShrinkTime = 0.25f;
constexpr float kCountDelay = 0.01f;
constexpr float kReturnTime = 0.5f;

Vec3 pointerWorld() {
    Vec2 sp = Input::pointerPosition();
    Camera* cam = Engine::current().mainCamera();
    return cam ? cam->screenToWorld({sp.x, sp.y, 0}) : Vec3{sp.x, sp.y, 0};
}
} // namespace

void SortDragItem::awake() { startPosition = gameObject().localPosition(); }

void SortDragItem::update() {
    SortController* c = controller.get();
    if (!c) return;
    GameObject& self = gameObject();
    if (status == ItemStatus::idle && Input::pointerPressed() && !c->dragObject) {
        const Vec3 w = pointerWorld();
        // The area under the pointer is matched by object name, so items need distinct names.
        // Where two items overlap, the first to update claims the press.
        for (TriggerArea* area : Physics::overlapPoint(w.xy()))
            if (area->gameObject().name == self.name) {
                c->dragObject = Ref<GameObject>(&self);
                status = ItemStatus::processing;
                self.setAsLastSibling(); // drawn over the other items
                break;
            }
    }
    if (status != ItemStatus::processing) return;
    if (Input::pointerHeld()) {
        const Vec3 w = pointerWorld();
        self.setPosition({w.x, w.y, self.position().z});
    }
    // While settling or returning, the item is still processing but no longer the dragObject, so a
    // later release cannot drop it again.
    const bool mine = c->dragObject && c->dragObject->name == self.name;
    if (!mine) return;
    if (Input::pointerReleased()) {
        drop();
    } else if (Engine::current().pointer().cancelled) {
        c->dragObject.reset();
        startSequence(moveStartPoint());
        playEffect(7);
    }
}

void SortDragItem::drop() {
    if (SortController* c = controller.get()) c->dragObject.reset();
    if (insideFlag) {
        startSequence(moveEndPoint());
        playEffect(6);
    } else {
        startSequence(moveStartPoint());
        playEffect(7);
    }
}

void SortDragItem::onTriggerStay(TriggerArea& other) {
    // The slot's position is taken once per visit; insideFlag blocks further updates until the
    // item leaves.
    if (other.gameObject().name != itemID || returnFlag || insideFlag) return;
    endPosition = other.gameObject().position();
    insideFlag = true;
}

void SortDragItem::onTriggerLeave(TriggerArea& other) {
    if (other.gameObject().name == itemID && insideFlag) insideFlag = false;
}

Sequence SortDragItem::moveEndPoint() {
    if (SortController* c = controller.get()) c->dragObject.reset();
    GameObject& self = gameObject();
    TweenOptions slide;
    slide.time = kSlideTime;
    slide.easing = Ease::linear;
    // endPosition is a world position, hence moveTo; the start is local to the row and needs
    // moveLocalTo.
    Tween::moveTo(&self, endPosition, slide);
    co_await wait(kSlideTime);
    TweenOptions shrink;
    shrink.time = kShrinkTime;
    shrink.easing = Ease::linear;
    Tween::scaleTo(&self, {0, 0, 0}, shrink);
    co_await wait(kShrinkTime);
    status = ItemStatus::idle;
    // The item goes back while it is invisible and before it is counted, since the fifth count
    // deals a board that shows it again at once. The count comes about 0.36 s after the drop (0.1
    // + 0.25 + 0.01).
    self.setLocalPosition(startPosition);
    insideFlag = false;
    co_await wait(kCountDelay);
    if (SortController* c = controller.get()) c->setScore();
}

Sequence SortDragItem::moveStartPoint() {
    returnFlag = true;
    TweenOptions back;
    back.time = kReturnTime;
    back.easing = Ease::easeInOutQuad;
    Tween::moveLocalTo(&gameObject(), startPosition, back);
    co_await wait(kReturnTime);
    status = ItemStatus::idle;
    returnFlag = false;
}

void SortDragItem::resetToStart() {
    // A waiting sequence would otherwise resume later and could count this item on a new board.
    // Tweens are not stopped here; SortController::closeGame does that first.
    stopAllSequences();
    GameObject& self = gameObject();
    self.setLocalPosition(startPosition);
    self.setLocalScale({0, 0, 0});
    status = ItemStatus::idle;
    insideFlag = false;
    returnFlag = false;
}

} // namespace ld
