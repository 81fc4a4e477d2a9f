// Behaviour: the base of every game behaviour. The engine calls, per behaviour:
//
//   awake()          once, when the object is created (scene load, template copy, or
//                    addComponent on a live object), as soon as it is active in the
//                    hierarchy; in tree order, parents first. Fields are set by then.
//   onEnable()       after awake, and each time the behaviour becomes enabled while its
//                    object is active in the hierarchy (or the object becomes active).
//   onDisable()      each time that stops being true, and before onDestroy.
//   start()          once, before the first frame in which it is active and enabled.
//   fixedUpdate()    each physics step of 0.02 s of scaled time (0 to n per frame).
//   onTriggerEnter/Stay/Leave(other)  after each physics step; see Physics.h.
//   update()         each frame.
//   lateUpdate()     each frame, after all other per-frame work.
//   onDestroy()      when its object is destroyed or its scene unloaded (if it woke).
//   onNotification(n) whenever a subsystem announces something (Notification.h), once
//                    woken, also while disabled or inactive.
//
// Order within one frame (Engine::frame):
//   1 input  2 start()  3 physics steps: fixedUpdate(), world step, trigger reports
//   4 update()  5 downloads move on, sequences resume, then tweens advance  6 lateUpdate()
//   7 drawing  8 deferred destroys, then a requested scene load.
// Within each step behaviours run in tree order: the active scene's roots in order,
// depth first, components in the order they were added, then the persistent objects.
//
// Sequences (Sequence.h) belong to the behaviour that starts them; they stop when it
// calls stopAllSequences(), when its object is destroyed, and when its object is
// deactivated (a later activation does not resume them). Disabling the behaviour
// alone leaves them running.
#pragma once

#include "core/Component.h"
#include "core/Notification.h"
#include "core/Sequence.h"

namespace ld {

class TriggerArea;

class Behaviour : public Component {
public:
    Behaviour() = default;
    Behaviour(const Behaviour& o) : Component(o), enabled_(o.enabled_) {}
    ~Behaviour() override;

    Behaviour* asBehaviour() final { return this; }
    bool enabled() const { return enabled_; }
    void setEnabled(bool e);
    bool isActiveAndEnabled() const;

    virtual void awake() {}
    virtual void onEnable() {}
    virtual void onDisable() {}
    virtual void start() {}
    virtual void fixedUpdate() {}
    virtual void onTriggerEnter(TriggerArea& /*other*/) {}
    virtual void onTriggerStay(TriggerArea& /*other*/) {}
    virtual void onTriggerLeave(TriggerArea& /*other*/) {}
    virtual void update() {}
    virtual void lateUpdate() {}
    virtual void onDestroy() {}
    virtual void onNotification(const Notification& /*n*/) {}

    // Runs the sequence now, up to its first wait. Ignored while the object is inactive.
    void startSequence(Sequence s);
    // Abandons every sequence of this behaviour (safe from inside one of them).
    void stopAllSequences();
    int runningSequenceCount() const;

    // Engine bookkeeping.
    bool hasAwoken() const { return awoken_; }
    bool hasStarted() const { return started_; }

private:
    friend class GameObject;
    friend class Engine;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enableCalled_ = false; // onEnable was called and onDisable not yet
};

} // namespace ld
