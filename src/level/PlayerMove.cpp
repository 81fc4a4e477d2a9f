/*
 * Steers the diver to the last point pressed and lets it rest there with the spring bob. start()
 * gathers the sizes that clampToPlayArea() needs; lateUpdate() turns a press into a clamped
 * destination, then either steps towards it or settles. The cave exit and an opened panel take
 * control away by disabling the component.
 */
#include "level/PlayerMove.h"

#include "core/Animation.h"
#include "core/Camera.h"
#include "core/Engine.h"
#include "core/Physics.h"
#include "core/Sprite.h"
#include "level/CaveAreaController.h"
#include "level/OtherSounds.h"
#include "level/SmoothCamera2D.h"
#include "level/SpringAnim.h"

#include <cmath>

namespace ld {

void PlayerMove::start() {
    GameObject& self = gameObject();
    // The diver's own position as destination keeps it at rest until the first press.
    destination = self.position();
    if (GameObject* c0 = self.child(0))
        if (auto* sr = c0->getComponent<SpriteRenderer>()) {
            Bounds b = sr->bounds();
            playerSize = {b.size.x, b.size.y};
        }
    if (Camera* cam = Engine::current().mainCamera())
        if (auto* follow = cam->gameObject().getComponent<SmoothCamera2D>()) {
            bgSize = follow->bgSize;
            depth = follow->depth;
        }
    state = PlayerState::idle;
}

// Works in world units, 100 background pixels to one. The water is `depth` bands of height S with
// the first centred on y = 0: with S = 10 and depth 3 it reaches from y = 5 down to -25. A cave is
// a single band beside it, from half a width to one and a half widths out from the centre.
Vec3 PlayerMove::clampToPlayArea(Vec3 p) const {
    const float W = bgSize.x / 100.0f;
    // A depth of 0 would divide by zero, so the band height becomes 0 instead.
    const float S = depth > 0 ? bgSize.y / 100.0f / static_cast<float>(depth) : 0.0f;
    const float hw = playerSize.x * 0.5f, hh = playerSize.y * 0.5f;
    CaveAreaController* cave = caveController.get();
    if (inCave && cave) {
        const float yc = -static_cast<float>(caveDepth) * S;
        const float ylo = yc - S / 2 + hh, yhi = yc + S / 2 - hh;
        if (cave->isLeft) {
            const float xlo = -1.5f * W + hw, xhi = -0.5f * W - hw;
            // On the left the upper bound is tested first.
            if (p.x + hw > xhi) p.x = xhi - hw;
            else if (p.x - hw < xlo) p.x = xlo + hw;
        } else {
            const float xlo = 0.5f * W + hw, xhi = 1.5f * W - hw;
            if (p.x - hw < xlo) p.x = xlo + hw;
            else if (p.x + hw > xhi) p.x = xhi - hw;
        }
        if (p.y - hh < ylo) p.y = ylo + hh;
        else if (p.y + hh > yhi) p.y = yhi - hh;
        return p;
    }
    const float xlo = -W / 2, xhi = W / 2;
    const float ylo = -static_cast<float>(2 * depth - 1) * S / 2, yhi = S / 2;
    if (p.x - hw < xlo) p.x = xlo + hw;
    else if (p.x + hw > xhi) p.x = xhi - hw;
    if (p.y - hh < ylo) p.y = ylo + hh;
    else if (p.y + hh > yhi) p.y = yhi - hh;
    return p;
}

void PlayerMove::lateUpdate() {
    GameObject& self = gameObject();
    auto* anim = self.getComponent<Animator>();
    auto* spring = self.getComponent<SpringAnim>();
    const bool caveRules = inCave;
    const float T = caveRules ? 0.1f : 0.6f;

    if (Input::pointerPressedOutsideUI()) {
        if (GameObject* other = findObject("Other"))
            if (auto* os = other->getComponent<OtherSounds>()) os->PlaySound(0);
        Camera* cam = Engine::current().mainCamera();
        Vec2 sp = Input::pointerPosition();
        Vec3 P = cam ? cam->screenToWorld({sp.x, sp.y, 0}) : Vec3{sp.x, sp.y, 0};
        Vec3 me = self.position();
        Vec3 s = self.localScale();
        // A negative x scale faces the other way. The tilt is negated with it so that it mirrors
        // too, and a press exactly level in x turns nothing.
        if ((P.x < me.x && s.x > 0) || (P.x > me.x && s.x < 0)) {
            self.setLocalScale({-s.x, s.y, s.z});
            Vec3 e = self.localEulerAngles();
            self.setLocalEulerAngles({e.x, e.y, -e.z});
        }
        Vec3 c = clampToPlayArea(P);
        destination = {c.x, c.y, me.z};
        if (GameObject* tmpl = bubblePrefab.get()) {
            GameObject* bubble = Engine::current().instantiate(*tmpl);
            bubble->setLocalScale({1, 1, 1});
            // The bubble marks the clamped point, where the diver is heading, even when the press
            // was outside the play area.
            bubble->setPosition({c.x, c.y, P.z});
        }
        state = PlayerState::move;
        if (anim) anim->setFloat("speed", 1.7f);
    }

    Vec3 me = self.position();
    const float d = distanceXY(me, destination);
    if (d > T && state == PlayerState::move) {
        if (spring && spring->enabled()) spring->setEnabled(false);
        // Slows the strokes from 1.7 at distance 3 to 1 at distance 0.6; at 1.8 the speed is 1.35.
        // Farther away the 1.7 set by the press holds.
        if (d < 3 && anim) anim->setFloat("speed", 1 + 0.7f * (d - 0.6f) / 2.4f);
        // Each frame covers a share of the remaining distance, so the diver slows as it nears. The
        // clamp stops a long frame from carrying it past the destination.
        const float t = clamp01(Time::deltaTime() * playerSpeed);
        self.setPosition({me.x + (destination.x - me.x) * t, me.y + (destination.y - me.y) * t, 0});
    } else if (!(spring && spring->enabled())) {
        state = PlayerState::idle;
        if (spring) spring->setEnabled(true);
        if (anim) anim->setFloat("speed", 1);
    } else if (state == PlayerState::move) {
        // A tap closer than the arrival distance while resting: the bob goes on, and the
        // diver must not keep its swimming pace while it rests.
        state = PlayerState::idle;
        if (anim) anim->setFloat("speed", 1);
    }
}

void PlayerMove::onTriggerStay(TriggerArea& other) {
    CaveAreaController* cave = caveController.get();
    // The handler repeats while the diver stays in the area; outsideFlag, set below, lets the exit
    // begin only once.
    if (!cave || cave->outsideFlag || !inCave || other.gameObject().name != "OUT") return;
    Vec3 me = gameObject().position();
    // Reflects the x of the way in about -13.66 on the left or 13.66 on the right: an entry at -20
    // gives an exit at -7.32, and one at 20 gives 7.32.
    const float x = cave->isLeft ? std::fabs(cave->caveInPosition.x + 13.66f) - 13.66f
                                 : 13.66f - (cave->caveInPosition.x - 13.66f);
    cave->caveOutPosition = {x, me.y, me.z};
    destination = cave->caveOutPosition;
    setEnabled(false);
    cave->outsideFlag = true;
}

void PlayerMove::onNotification(const Notification& n) {
    // Only a diver the panel stopped is given back: one the cave is gliding in or out
    // stays with the cave.
    if (n.kind == Notification::Kind::panelOpened && enabled()) {
        heldByPanel_ = true;
        setEnabled(false);
    }
    if (n.kind == Notification::Kind::panelClosed && heldByPanel_) {
        heldByPanel_ = false;
        setEnabled(true);
    }
}

} // namespace ld
