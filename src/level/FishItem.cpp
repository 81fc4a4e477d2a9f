/*
 * Runs one fish: update() moves it along its route, checks for a tap and then starts a pending
 * scale tween. A tap that hits makes touch() silence the level's fish and start infoOP(), the
 * sequence that plays the line, shows the name card and sets scaleOp and speedConst for the line's
 * length. silence() cuts such a line short and resets the fish through exitInfoOP(), so it has to
 * run before a new infoOP() starts. realSpeed and realScale hold the resting values to which a
 * fish returns.
 */
#include "level/FishItem.h"

#include "audio/SoundManager.h"
#include "core/Camera.h"
#include "core/Engine.h"
#include "core/ModalPanels.h"
#include "core/Physics.h"
#include "core/Resources.h"
#include "core/Tween.h"
#include "level/FishContainer.h"
#include "level/FishNameCard.h"
#include "level/LevelStatusController.h"
#include "level/UIAnimController.h"
#include "progress/Keys.h"

#include <algorithm>

namespace ld {

// Expects realScale already mirrored by turnBack(), so that the new tween ends with the fish
// facing its new way.
void restartTurnScaleTween(GameObject& fish, Vec3 realScale) {
    TweenOptions o;
    o.time = 1.0f;
    o.easing = Ease::easeOutExpo;
    if (fish.name == "bigger") {
        o.name = "bigger";
        Tween::scaleTo(&fish, realScale * 1.5f, o);
    } else {
        o.name = "smaller";
        Tween::scaleTo(&fish, realScale, o);
    }
}

void FishItem::start() {
    // Speed and scale must have their resting values by now, since the end of a line goes back to
    // these copies.
    realSpeed = speedConst;
    realScale = gameObject().localScale();
    startSequence(tailDelay());
    if (staticItem && !name.empty())
        if (GameObject* ui = findObject("UIAnimController"))
            if (auto* uac = ui->getComponent<UIAnimController>()) uac->AddStaticUIAnimation(gameObject());
}

Sequence FishItem::tailDelay() {
    co_await wait(random().range(0.0f, 0.5f));
    tailReady = true;
}

void FishItem::update() {
    if (startFlag) swim();
    touch();
    scaleStep();
}

void FishItem::swim() {
    GameObject& self = gameObject();
    if (!readyToGo) {
        readyToGo = true;
        // Taken once, on the first swimming step; after that turnBack() picks the target.
        finalPos = endPos;
        if (tailFlag)
            if (GameObject* c2 = self.child(2))
                if (GameObject* tail = c2->child(0)) {
                    tailController = Ref<GameObject>(tail);
                    Vec3 l = tail->localPosition();
                    // Only y swings; waveTail() uses this point and its mirror at -animDist as the
                    // two targets.
                    tailDest = {l.x, animDist, l.z};
                }
    }
    if (!otherFish) {
        Vec3 p = self.position();
        if (distance(p, finalPos) >= 0.1f) {
            // The step is clamped at the target, so a long frame cannot carry the fish past its
            // end.
            self.setPosition(moveTowards(p, finalPos, speedConst * Time::smoothDeltaTime()));
        } else if (destroyFlag && speedConst == realSpeed) {
            // A fish slowed by its line fails the speed test and turns back instead, so it is not
            // removed in the middle of talking.
            Engine::current().destroy(&self);
            return;
        } else {
            turnBack();
        }
    }
    waveTail();
}

void FishItem::turnBack() {
    GameObject& self = gameObject();
    self.setPosition(finalPos);
    Vec3 s = self.localScale();
    self.setLocalScale({-s.x, s.y, s.z});
    Quat q = self.rotation();
    Quat mirrored{q.x, q.y, -q.z, q.w};
    self.setRotation(mirrored);
    // The resting scale has to flip with the fish, or the next grow or shrink tween would turn it
    // back to its old facing.
    realScale.x = -realScale.x;
    if (Tween::isRunning(&self)) restartTurnScaleTween(self, realScale);
    Vec3 next;
    if (finalPos.x == endPos.x && finalPos.y == endPos.y) {
        next = startPos;
        // oneWayAngle is applied to the quaternion's z component, not as degrees. With z = 0.3 and
        // oneWayAngle = 0.1 the far end passes 0.3 - 0.1 = 0.2; from 0.2 the near end passes 0.1 +
        // 0.2 = 0.3, the first tilt again.
        if (crossFish) self.setRotation(Quat{mirrored.x, mirrored.y, -mirrored.z - oneWayAngle, mirrored.w});
    } else {
        next = endPos;
        if (crossFish) self.setRotation(Quat{mirrored.x, mirrored.y, oneWayAngle - mirrored.z, mirrored.w});
    }
    finalPos = next;
}

void FishItem::waveTail() {
    GameObject* tail = tailController.get();
    if (!tailFlag || !tailReady || !tail) return;
    Vec3 l = tail->localPosition();
    const float t = Time::deltaTime() * animSpeed;
    // While tailUp is set the tail moves down. The lerp slows as it nears its target, so the
    // direction changes 0.1 early: with animDist 0.2 the turns come at y = -0.1 and 0.1.
    if (tailUp) {
        if (l.y <= 0.1f - animDist)
            tailUp = false;
        else
            tail->setLocalPosition(lerp(l, Vec3{tailDest.x, -tailDest.y, tailDest.z}, t));
    } else {
        if (l.y >= animDist - 0.1f)
            tailUp = true;
        else
            tail->setLocalPosition(lerp(l, tailDest, t));
    }
}

bool FishItem::levelPanelOpen() const {
    GameObject* bg = infoBG.get();
    // The panels are looked up on the parent of infoBG; without either, no panel counts as open.
    GameObject* container = bg ? bg->parent() : nullptr;
    auto* panels = container ? container->getComponent<ModalPanels>() : nullptr;
    if (!panels) return false;
    return panels->isPanelShown("pausePanel") || panels->isPanelShown("levelCompletePanel") ||
           panels->isPanelShown("miniGameReadyPanel");
}

void FishItem::onNotification(const Notification& n) {
    // A closing panel silences the level's fish (the aquarium's keep swimming as they are).
    if (n.kind != Notification::Kind::panelClosed || activeSceneName() == "Aquarium") return;
    // Climbs the whole chain because a placed fish hangs directly under the container and a
    // spawned one a level deeper.
    for (GameObject* o = gameObject().parent(); o; o = o->parent())
        if (o->name == "FishController") {
            silence();
            return;
        }
}

// Stopping the sequences also drops a placed fish's pending discovery; its flag goes with
// it, or the fish would ignore every later touch of the visit.
void FishItem::silence() {
    stopAllSequences();
    panelDelayFlag = false;
    // A stopped infoOP() does not reach its own reset, so the card, scale and speed are put right
    // here.
    exitInfoOP();
}

void FishItem::silenceFishUnder(GameObject* holder) {
    if (!holder) return;
    forEachFishIn(*holder, [](FishItem& f) { f.silence(); });
}

void FishItem::touch() {
    if (!Input::pointerPressedOutsideUI() || otherFish) return;
    // A modal information background stops touches; the name card does not: it only
    // follows the fish that talks, and the child may touch the next one meanwhile.
    if (GameObject* bg = infoBG.get(); bg && bg->activeInHierarchy() && !nameCardOf(bg)) return;
    Camera* cam = Engine::current().mainCamera();
    if (!cam) return;
    Vec2 sp = Input::pointerPosition();
    Vec3 w = cam->screenToWorld({sp.x, sp.y, 0});
    GameObject& self = gameObject();
    auto hits = Engine::current().physics().overlapPoint({w.x, w.y});
    for (TriggerArea* hit : hits) {
        GameObject& o = hit->gameObject();
        auto* other = o.getComponent<FishItem>();
        if (!other || other->name != name) continue;
        if (o.tag == "BigFish") {
            if (levelPanelOpen()) continue;
            GameObject* parent = self.parent();
            // The fish's parent is its spawner, so the container is one level further up. This
            // fish is silenced too, which restores its speed before infoOP() quarters it: a second
            // tap at speed 2 gives 0.5 again, not 0.125.
            silenceFishUnder(parent ? parent->parent() : nullptr);
            startSequence(infoOP());
            if (activeSceneName() != "Aquarium") {
                // Tested before the key is written, so a fish already discovered is not counted
                // twice.
                if (prefs().getString(keys::fish(name)) != keys::kFishOk)
                    if (auto* level = levelController.get()) level->updateFishCount();
                prefs().setString(keys::fish(name), std::string(keys::kFishOk));
            }
            if (GameObject* marker = self.child(1)) marker->setActive(false);
        } else if (o.tag == "StaticItem" && !panelDelayFlag && !levelPanelOpen()) {
            silenceFishUnder(self.parent());
            startSequence(infoOP());
            if (GameObject* marker = self.child(1)) marker->setActive(false);
            // Raised after the silencing, which lowers it on this fish as well. It blocks further
            // touches until panelDelay() has run.
            panelDelayFlag = true;
            startSequence(panelDelay(name == "fish30" ? 0.25f : 0.0f));
        }
    }
}

void FishItem::scaleStep() {
    if (scaleOp != 1 && scaleOp != 2) return;
    TweenOptions o;
    o.time = 1.0f;
    o.easing = Ease::easeOutExpo;
    if (scaleOp == 1) {
        o.name = "bigger";
        Tween::scaleTo(&gameObject(), realScale * 1.5f, o);
    } else {
        o.name = "smaller";
        Tween::scaleTo(&gameObject(), realScale, o);
    }
    // Cleared so that the tween starts once and is not restarted on the next frame.
    scaleOp = 0;
}

bool FishItem::isTalking() const {
    GameObject* sound = line_ ? findObject("Sound") : nullptr;
    auto* src = sound ? sound->getComponent<AudioSource>() : nullptr;
    // Comparing clips tells this fish's line from another sound that has since taken over the
    // source.
    return src && src->clip == line_ && src->isPlaying();
}

void FishItem::exitInfoOP() {
    if (FishNameCard* card = nameCardOf(infoBG.get())) card->hide(name);
    GameObject* sound = findObject("Sound");
    if (!sound) return;
    // Every fish of the level is silenced at each touch and each closing panel; only the
    // one whose line plays stops the source, so the closing panel's click is heard.
    if (isTalking())
        if (auto* src = sound->getComponent<AudioSource>()) src->stop();
    // Must follow the isTalking() test, which reads line_.
    line_.reset();
    scaleOp = 2;
    speedConst = realSpeed;
}

Sequence FishItem::infoOP() {
    // The fish grows and slows for as long as its line lasts, heard or not: with sound
    // off the name card and the swell are all the child gets, so they must not be lost.
    SoundManager* sm = findSoundManager();
    const bool heard = sm && sm->isSoundActive;
    const int character = prefs().getInt(std::string(keys::kGameCharacter));
    std::shared_ptr<AudioClip> clip = loadClip("Sound_Info_" + std::to_string(character) + "/" + name);
    // A missing clip gives length 0, so the fish goes back to rest without a talking time.
    float length = clip ? clip->length : 0;
    if (heard) {
        line_ = clip;
        sm->PlaySound(line_);
        if (AudioSource* src = sm->source(); src && src->clip) length = src->clip->length;
    }
    if (FishNameCard* card = nameCardOf(infoBG.get()))
        card->show(name, heard ? length : std::min(length, card->silentSeconds));
    scaleOp = 1;
    speedConst *= 0.25f;
    co_await wait(length);
    line_.reset();
    scaleOp = 2;
    // Undoes the 0.25 exactly, as both factors are powers of two; swim() relies on this when it
    // compares speedConst with realSpeed.
    speedConst *= 4;
}

Sequence FishItem::panelDelay(float time) {
    co_await wait(time);
    // Lowered before the aquarium's early exit, so a placed fish can be touched again there too.
    panelDelayFlag = false;
    if (activeSceneName() == "Aquarium") co_return;
    if (prefs().getString(keys::fish(name)) != keys::kFishOk)
        if (auto* level = levelController.get()) level->updateFishCount();
    prefs().setString(keys::fish(name), std::string(keys::kFishOk));
}

} // namespace ld
