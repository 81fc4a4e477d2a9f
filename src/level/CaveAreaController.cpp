/*
 * Carries the diver and the camera between the main area and a cave at its side. Touching the
 * trigger works out the target positions and raises playerFlag; fixedUpdate then advances one
 * phase per step, each phase raising the flag of the next. The diver first swims to the edge of
 * the background, then camera and diver slide into the cave together. The outsideFlag phase makes
 * the return trip. PlayerMove is off during the way in, while positions are set from here.
 */
#include "level/CaveAreaController.h"

#include "core/Engine.h"
#include "core/Physics.h"
#include "core/Sprite.h"
#include "level/PlayerMove.h"
#include "level/SmoothCamera2D.h"

#include <cmath>

namespace ld {

// A positive x scale means facing right. Mirroring also negates the z angle, so a nose-up tilt
// stays nose-up. Calling it again with the same direction changes nothing.
void faceTowards(GameObject& obj, bool faceRight) {
    Vec3 s = obj.localScale();
    if ((faceRight && s.x < 0) || (!faceRight && s.x > 0)) {
        obj.setLocalScale({-s.x, s.y, s.z});
        Vec3 e = obj.localEulerAngles();
        obj.setLocalEulerAngles({e.x, e.y, -e.z});
    }
}

namespace {
SmoothCamera2D* followCamera(Camera* cam) { return cam ? cam->gameObject().getComponent<SmoothCamera2D>() : nullptr; }

float halfWidthOfDiver(GameObject& diver) {
    GameObject* c0 = diver.child(0);
    auto* sr = c0 ? c0->getComponent<SpriteRenderer>() : nullptr;
    return sr ? sr->bounds().size.x * 0.5f : 0.0f;
}
} // namespace

void CaveAreaController::start() {
    camera = Ref<Camera>(Engine::current().mainCamera());
    cavePosition = isLeft ? Vec3{-27.32f, kCaveY, -10} : Vec3{27.32f, kCaveY, -10};
}

void CaveAreaController::onTriggerStay(TriggerArea& other) {
    // insideFlag stays set until the return trip ends, so staying in the trigger does not restart
    // the entry.
    if (insideFlag || other.gameObject().tag != "Player") return;
    GameObject* diver = player.get();
    Camera* cam = camera.get();
    if (!diver || !cam) return;
    auto* move = diver->getComponent<PlayerMove>();
    if (!move) return;
    move->setEnabled(false);
    move->destination.y = kCaveY;
    // Remembered before the camera moves, since the return trip brings the camera back to this x.
    outDestPosition = cam->gameObject().position();
    SmoothCamera2D* follow = followCamera(cam);
    const float W = follow ? follow->bgSize.x / 100.0f : 27.32f;
    const float hw = halfWidthOfDiver(*diver);
    // With W = 27.32 and a half width of 1, the diver first heads for x = 12.66 and then for 1 +
    // 17.08 + 2 = 20.08; a left cave uses the same values negated.
    caveDestPosition = {W / 2 - hw, kCaveY, move->destination.z};
    caveInPosition = {hw + 17.08f + 2, kCaveY, move->destination.z};
    if (isLeft) {
        caveDestPosition.x = -W / 2 + hw;
        caveInPosition.x = -hw - 17.08f - 2;
    }
    // The diver will stand exactly here when PlayerMove is enabled again, so there is no old
    // destination left to swim back to.
    move->destination = caveInPosition;
    insideFlag = true;
    playerFlag = true;
}

void CaveAreaController::fixedUpdate() {
    GameObject* diver = player.get();
    Camera* cam = camera.get();
    if (!diver || !cam) return;
    GameObject& camObj = cam->gameObject();
    auto* move = diver->getComponent<PlayerMove>();
    const float dt = Time::fixedDeltaTime();

    if (playerFlag) {
        if (distanceXY(diver->position(), caveDestPosition) > 0.1f) {
            // Covers a fraction dt of the remaining way, so the diver slows down as it nears the
            // edge; the 0.1 tolerance ends the phase.
            diver->setPosition(lerp(diver->position(), caveDestPosition, dt));
        } else {
            // The follow component goes off before the camera is moved from here and comes back at
            // the end of the return trip.
            if (auto* f = followCamera(cam)) f->setEnabled(false);
            horizontalCamFlag = true;
            playerFlag = false;
        }
    } else if (verticalCamFlag) {
        Vec3 c = camObj.position();
        if (std::fabs(c.y - cavePosition.y) <= 0.1f) {
            camObj.setPosition({c.x, cavePosition.y, c.z});
            verticalCamFlag = false;
            horizontalCamFlag = true;
        } else {
            camObj.setPosition(moveTowards(c, Vec3{c.x, cavePosition.y, c.z}, 10 * dt));
        }
    } else if (horizontalCamFlag) {
        Vec3 c = camObj.position();
        // Both must have arrived; whichever gets there first waits at its target. Then both are
        // snapped onto the exact x to remove the remaining 0.1.
        if (std::fabs(c.x - cavePosition.x) <= 0.1f && std::fabs(diver->position().x - caveInPosition.x) <= 0.1f) {
            camObj.setPosition({cavePosition.x, c.y, c.z});
            diver->setPosition(caveInPosition);
            horizontalCamFlag = false;
            if (move) {
                move->inCave = true;
                // While an object named "GameArea" exists, the diver arrives but its movement
                // stays off.
                if (!findObject("GameArea")) move->setEnabled(true);
            }
        } else {
            faceTowards(*diver, !isLeft);
            camObj.setPosition(moveTowards(c, Vec3{cavePosition.x, c.y, c.z}, 7.5f * dt));
            diver->setPosition(moveTowards(diver->position(), caveInPosition, 5 * dt));
        }
    } else if (outsideFlag) {
        Vec3 c = camObj.position();
        if (std::fabs(c.x - outDestPosition.x) <= 0.1f &&
            std::fabs(diver->position().x - caveOutPosition.x) <= 0.1f) {
            camObj.setPosition({outDestPosition.x, c.y, c.z});
            diver->setPosition(caveOutPosition);
            horizontalCamFlag = false;
            if (move) {
                move->inCave = false;
                move->setEnabled(true);
            }
            // Cleared on arrival outside, which lets the trigger start another entry.
            insideFlag = false;
            outsideFlag = false;
            if (auto* f = followCamera(cam)) f->setEnabled(true);
        } else {
            // The way out faces opposite to the way in: a left cave is left facing right.
            faceTowards(*diver, isLeft);
            camObj.setPosition(moveTowards(c, Vec3{outDestPosition.x, c.y, c.z}, 7.5f * dt));
            diver->setPosition(moveTowards(diver->position(), caveOutPosition, 5 * dt));
        }
    }
}

void CaveAreaController::onNotification(const Notification& n) {
    if (n.kind == Notification::Kind::sceneUnloading) setEnabled(false);
}

} // namespace ld
