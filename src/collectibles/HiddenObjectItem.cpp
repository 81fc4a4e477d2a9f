/*
 * Compares the diver's distance with a threshold each frame to grow or shrink the object, until a
 * touch sets collectFlag and ends that polling for good. The touch starts a first flight to the
 * camera, whose completion callback starts collectObject; that coroutine makes the second flight,
 * reports the find and destroys the object. The controller is found through the parent chain,
 * which the flights change, so it is looked up and remembered at the touch.
 */
#include "collectibles/HiddenObjectItem.h"

#include "audio/SoundManager.h"
#include "audio/VoiceLines.h"
#include "collectibles/HiddenObjectController.h"
#include "core/Animation.h"
#include "core/Camera.h"
#include "core/Engine.h"
#include "core/Physics.h"
#include "core/Resources.h"
#include "core/SceneDrawer.h"
#include "core/Sprite.h"
#include "core/Tween.h"

namespace ld {

namespace {
constexpr float kShowDistance = 5.0f;

// In flight the object passes over the status bar and the strip: it must stay in sight.
void raiseAboveCanvases(GameObject& o) {
    o.walk([](GameObject& g) {
        if (auto* sr = g.getComponent<SpriteRenderer>()) sr->sortingOrder = kAboveCanvases;
        if (auto* ps = g.getComponent<ParticleSystem>()) ps->sortingOrder = kAboveCanvases;
    });
}
} // namespace

void HiddenObjectItem::start() { player = Ref<GameObject>(findWithTag("Player")); }

void HiddenObjectItem::update() {
    if (collectFlag) return;
    GameObject* diver = player.get();
    if (!diver) return;
    GameObject& self = gameObject();
    const float d = distanceXY(diver->position(), self.position());
    const float s = self.localScale().x;
    TweenOptions o{.time = 0.5f, .easing = Ease::easeOutSine};
    // Shrinking starts only from exactly the full size: a diver who leaves while the scale is 0.6
    // starts no shrink until growth has reached toScale.
    if (d < kShowDistance && s != toScale.x)
        Tween::scaleTo(&self, toScale, o);
    else if (d >= kShowDistance && s == toScale.x)
        Tween::scaleTo(&self, {0, 0, 0}, o);
}

void HiddenObjectItem::onTriggerStay(TriggerArea& other) {
    // The trigger can report the same contact again, so the flag lets one touch through and the
    // find is counted once.
    if (collectFlag || other.gameObject().tag != "Player") return;
    collectFlag = true;
    GameObject& self = gameObject();
    // Two levels up, past the side's content object, sits the controller. This must be read before
    // setParent below puts the object under the camera.
    GameObject* side = self.parent();
    GameObject* controllerObj = side ? side->parent() : nullptr;
    collectPanel = Ref<GameObject>(controllerObj);
    auto* controller = controllerObj ? controllerObj->getComponent<HiddenObjectController>() : nullptr;
    const int left = controller ? controller->itemCount : 3;
    playVoiceLine(voice::object(4 - left));

    if (GameObject* sparkle = loadTemplate("ParticleMove/ParticleMove_Hidden")) {
        GameObject* p = Engine::current().instantiate(*sparkle, &self);
        p->setLocalPosition({0, 0, 0});
    }
    // Under the camera, local x and y of 0 are the middle of the view, even while the camera
    // moves.
    if (Camera* cam = Engine::current().mainCamera()) self.setParent(&cam->gameObject(), true);
    // Done after the sparkle is attached, so that its particles are raised too.
    raiseAboveCanvases(self);
    // The callback runs 1.5 s later, when the item may be gone, so it holds a Ref and tests it.
    Ref<HiddenObjectItem> me(this);
    Tween::moveLocalTo(&self, {0, 0, self.localPosition().z}, {.time = 1.5f, .easing = Ease::easeOutExpo});
    Tween::scaleTo(&self, {1.5f, 1.5f, 1.5f}, {.time = 1.5f, .easing = Ease::easeOutExpo, .onComplete = [me] {
                                                   if (me) me->startSequence(me->collectObject());
                                               }});
}

Sequence HiddenObjectItem::collectObject() {
    GameObject& self = gameObject();
    GameObject* hidden = findObject("Hidden");
    GameObject* first = hidden ? hidden->child(0) : nullptr;
    GameObject* target = first ? first->child(0) : nullptr;
    // Without a target the object shrinks where it is and is still reported.
    if (target) {
        self.setParent(target, true);
        // The target's world position used as a local one, as the strip's layout expects.
        Tween::moveLocalTo(&self, target->position(), {.time = 1.0f, .easing = Ease::easeOutExpo});
    }
    Tween::scaleTo(&self, {0, 0, 0}, {.time = 1.0f, .easing = Ease::easeOutExpo});
    // As long as the tweens above, so the object has shrunk away before it is destroyed.
    co_await wait(1.0f);
    auto* sr = self.getComponent<SpriteRenderer>();
    // The sprite's name is the object's; an install missing the picture still counts it.
    const std::string name = sr && sr->sprite && !sr->sprite->name.empty() ? sr->sprite->name : itemName;
    if (GameObject* c = collectPanel.get())
        if (auto* controller = c->getComponent<HiddenObjectController>()) controller->addCollectedObject(name);
    Engine::current().destroy(&self);
}

} // namespace ld
