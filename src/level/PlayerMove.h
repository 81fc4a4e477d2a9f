// PlayerMove: the diver swims towards every tap.
//
// Each tap turns the diver to face the tapped point, clamps the point into the playable
// rectangle (the level's, or the cave's while inCave), drops a bubble there, plays the
// swim stroke and sets the destination; each frame after all other per-frame work the
// diver then glides there, covering a fixed fraction of the remaining way per second.
// On arrival it rests and its SpringAnim bobs it. The animation parameter "speed" runs
// from 1.7 while far away down to 1 at rest. A press on a button is the button's, not a
// tap for the diver.
#pragma once

#include "core/Behaviour.h"
#include "core/GameObject.h"
#include "core/Math.h"

namespace ld {

class CaveAreaController;
class TriggerArea;

class PlayerMove : public Behaviour {
    LD_COMPONENT(PlayerMove)
public:
    enum class PlayerState { idle = 0, move = 1 };

    Ref<GameObject> bubblePrefab;
    Ref<CaveAreaController> caveController; // may be empty
    Vec3 destination{};
    Vec2 playerSize{};   // world units, from the sprite renderer of child 0
    Vec2 bgSize{};       // pixels, from the follow camera
    bool inCave = false; // written by the cave
    float playerSpeed = 0.5f;
    int depth = 1;
    int caveDepth = 1;
    PlayerState state = PlayerState::idle;

    void start() override;
    void lateUpdate() override;
    // The diver's exit test of the cave: touching "OUT" inside the cave starts the way back.
    void onTriggerStay(TriggerArea& other) override;
    // A modal panel holds the diver still until it closes.
    void onNotification(const Notification& n) override;

    // The tapped point clamped into the main level's or the cave's rectangle.
    Vec3 clampToPlayArea(Vec3 p) const;

private:
    bool heldByPanel_ = false;
};

} // namespace ld
