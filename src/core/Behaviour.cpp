/*
 * Ties a behaviour to the running engine: enabling is reported to it and sequences run in its
 * scheduler, and without an engine these calls are skipped.
 */
#include "core/Behaviour.h"

#include "core/Engine.h"
#include "core/GameObject.h"
#include "core/SequenceScheduler.h"

namespace ld {

Behaviour::~Behaviour() {
    if (auto* e = Engine::currentOrNull()) e->sequences().stopAll(*this);
}

void Behaviour::setEnabled(bool e) {
    if (enabled_ == e) return;
    enabled_ = e;
    // The field is already changed when the engine is told. On an object that is not live only the
    // field changes, and a later wake reads it.
    if (auto* eng = Engine::currentOrNull(); eng && owner() && owner()->isLive())
        eng->behaviourEnabledChanged(*this, e);
}

bool Behaviour::isActiveAndEnabled() const {
    return enabled_ && owner() && owner()->activeInHierarchy();
}

void Behaviour::startSequence(Sequence s) {
    auto* e = Engine::currentOrNull();
    if (!e || !owner() || !owner()->activeInHierarchy()) return; // dropped: s destroys the frame
    e->sequences().start(*this, std::move(s));
}

void Behaviour::stopAllSequences() {
    if (auto* e = Engine::currentOrNull()) e->sequences().stopAll(*this);
}

int Behaviour::runningSequenceCount() const {
    auto* e = Engine::currentOrNull();
    return e ? e->sequences().countFor(*this) : 0;
}

} // namespace ld
