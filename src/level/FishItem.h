// FishItem: one fish, swimming or placed in the scene.
//
// Swimming: from startPos to endPos and back, turning at each end (a horizontal mirror,
// the tilt mirrored too), waving its tail (child 0 of child 2) once its tail has woken
// up, up to half a second after the fish was made. A fish marked for removal goes when
// it next reaches an end at its normal speed.
//
// Touch: a tap on the fish's own trigger area (tag "BigFish", or "StaticItem" for a fish
// placed in the scene) silences every fish of the level, makes this one grow, slow to a
// quarter of its speed and tell about itself in the chosen character's voice, and on the
// first touch ever discovers it: its key becomes "OK", the level counts it, and its
// marker (child 1) disappears. The fish grows and slows for its line's length (from the
// resource index) even with sound off, and its name card (`infoBG`, a FishNameCard)
// shows its picture and name meanwhile, so a child who hears nothing still sees what
// it met. Touches are ignored while a modal information background (one that is not a
// name card) or one of the level's panels is shown, and under a button, which takes the
// press itself.
#pragma once

#include "core/Behaviour.h"
#include "core/GameObject.h"
#include "core/Math.h"

#include <memory>
#include <string>

namespace ld {

struct AudioClip;
class LevelStatusController;

class FishItem : public Behaviour {
    LD_COMPONENT(FishItem)
public:
    // ---- swimming ----
    std::string name;          // the fish key, "fish" + N; empty for a fish that cannot be discovered
    Vec3 startPos{};
    Vec3 endPos{};
    bool tailFlag = false;
    bool otherFish = false;    // neither swims its route nor reacts to touches (its tail still waves)
    bool startFlag = false;
    bool crossFish = false;
    float oneWayAngle = 0;
    bool destroyFlag = false;
    float speedConst = 0;
    float realSpeed = 0;
    Vec3 realScale{1, 1, 1};
    int scaleOp = 0;           // pending scale step: 0 none, 1 grow, 2 shrink
    float animDist = 0.2f;     // tail amplitude, the tail's local units; above 0.1, or the tail never moves
    float animSpeed = 4;       // tail rate, fraction of the remaining way per second
    bool readyToGo = false;
    bool tailReady = false;
    bool tailUp = false;
    Vec3 finalPos{};
    Ref<GameObject> tailController;
    Vec3 tailDest{};

    // ---- discovery ----
    Ref<GameObject> infoBG;
    Ref<LevelStatusController> levelController;
    bool staticItem = false;
    bool panelDelayFlag = false;

    void start() override;
    void update() override;
    // A closing panel silences the fish of the level.
    void onNotification(const Notification& n) override;

    // Returns the fish to rest at once (ends its line, shrinks, normal speed). Whatever
    // else the effect player plays, a click for instance, goes on.
    void exitInfoOP();
    // True while the fish's line is playing on the effect player. A placed fish does not
    // swim, so its speed cannot tell.
    bool isTalking() const;

    Sequence infoOP();
    Sequence panelDelay(float time);

private:
    Sequence tailDelay();
    void swim();
    void turnBack();
    void waveTail();
    void touch();
    void scaleStep();
    bool levelPanelOpen() const;
    void silenceFishUnder(GameObject* holder);
    void silence();

    std::shared_ptr<AudioClip> line_; // the line this fish last put on the effect player
};

// The scale tween started after a turn while another tween runs: the grow form when the
// object carrying it is named "bigger", else the normal form.
void restartTurnScaleTween(GameObject& fish, Vec3 realScale);

} // namespace ld
