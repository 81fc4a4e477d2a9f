/*
 * Runs coroutines in steps, each from one wait to the next. start() takes over the frame and runs
 * the first step; at a co_await, await_suspend writes the wait's kind, start frame and end
 * condition into the promise. resumeReady() sets the clock, tests those promises in start order
 * and resumes the ready ones. Stopped or finished entries only lose their handle, and compact()
 * removes them after the pass.
 */
#include "core/SequenceScheduler.h"

#include "core/Behaviour.h"
#include "core/Engine.h"
#include "core/Log.h"

#include <algorithm>
#include <exception>

namespace ld {

// ---- Sequence and its awaitables ------------------------------------------------

void Sequence::promise_type::unhandled_exception() {
    // Rethrowing gives access to the exception's type. Once this returns, the coroutine goes to
    // its final suspend, so runStep() sees done() and destroys it.
    try {
        throw;
    } catch (const std::exception& e) {
        debugLog(std::string("Sequence ended by an error: ") + e.what());
    } catch (...) {
        debugLog("Sequence ended by an error");
    }
}

Sequence& Sequence::operator=(Sequence&& o) noexcept {
    if (this != &o) {
        if (h_) h_.destroy();
        h_ = o.h_;
        o.h_ = {};
    }
    return *this;
}

Sequence::~Sequence() {
    if (h_) h_.destroy();
}

namespace {
SequenceScheduler& scheduler() { return Engine::current().sequences(); }
} // namespace

void WaitSeconds::await_suspend(Sequence::Handle h) const {
    auto& p = h.promise();
    auto& s = scheduler();
    p.waitKind = Sequence::WaitKind::seconds;
    // With the clock at 10.0, wait(1.5) ends at 11.5. wait(0) ends at 10.0, so only waitFrame
    // holds it back until the next frame.
    p.waitUntil = s.now() + static_cast<double>(seconds);
    p.waitFrame = s.frame();
}

void WaitFrame::await_suspend(Sequence::Handle h) const {
    auto& p = h.promise();
    p.waitKind = Sequence::WaitKind::frame;
    p.waitFrame = scheduler().frame();
}

void WaitDownload::await_suspend(Sequence::Handle h) const {
    auto& p = h.promise();
    p.waitKind = Sequence::WaitKind::download;
    p.download = hook;
    p.waitFrame = scheduler().frame();
}

// ---- scheduler ------------------------------------------------------------------

SequenceScheduler::~SequenceScheduler() { clear(); }

void SequenceScheduler::clear() {
    // Destroying a frame may run destructors that touch the scheduler; detach first.
    auto entries = std::move(entries_);
    entries_.clear();
    for (auto& e : entries)
        if (e->handle) e->handle.destroy();
}

void SequenceScheduler::runStep(Entry& e) {
    e.running = true;
    e.handle.resume();
    e.running = false;
    // A sequence that stops its own owner is only marked cancelled while it runs, and its frame is
    // destroyed here once it has suspended.
    if (e.handle.done() || e.cancelled) {
        e.handle.destroy();
        e.handle = {};
    }
}

void SequenceScheduler::start(Behaviour& owner, Sequence s) {
    Sequence::Handle h = s.release();
    if (!h) return;
    entries_.push_back(std::make_unique<Entry>(Entry{h, &owner}));
    // The vector may grow while this runs (the sequence may start others): hold the entry.
    Entry* e = entries_.back().get();
    runStep(*e);
}

void SequenceScheduler::stopAll(const Behaviour& owner) {
    for (auto& e : entries_) {
        if (e->owner != &owner || !e->handle) continue;
        if (e->running) {
            e->cancelled = true; // destroyed as soon as it suspends
        } else {
            e->handle.destroy();
            e->handle = {};
        }
    }
}

int SequenceScheduler::countFor(const Behaviour& owner) const {
    return static_cast<int>(std::count_if(entries_.begin(), entries_.end(), [&](const auto& e) {
        return e->owner == &owner && e->handle && !e->cancelled;
    }));
}

int SequenceScheduler::count() const {
    return static_cast<int>(
        std::count_if(entries_.begin(), entries_.end(), [](const auto& e) { return e->handle && !e->cancelled; }));
}

void SequenceScheduler::resumeReady(double scaledTime, std::uint64_t frame) {
    setClock(scaledTime, frame);
    // Sequences started during this pass are not looked at until the next frame.
    const size_t n = entries_.size();
    // Indexing stays valid when a resumed sequence starts another and entries_ grows; the Entry
    // itself is on the heap and does not move.
    for (size_t i = 0; i < n; ++i) {
        Entry* e = entries_[i].get();
        if (!e->handle || e->cancelled || e->running) continue;
        auto& p = e->handle.promise();
        if (p.waitFrame >= frame) continue; // a wait never ends in the frame it began
        bool ready = false;
        switch (p.waitKind) {
        case Sequence::WaitKind::none:
        case Sequence::WaitKind::frame: ready = true; break;
        case Sequence::WaitKind::seconds: ready = scaledTime >= p.waitUntil; break;
        case Sequence::WaitKind::download: ready = p.download == nullptr || p.download->done; break;
        }
        if (!ready) continue;
        // The old wait must be cleared before resuming, because the next co_await writes its own
        // into the same promise.
        p.waitKind = Sequence::WaitKind::none;
        p.download.reset();
        runStep(*e);
    }
    compact();
}

void SequenceScheduler::compact() {
    // Called after the loop, since erasing during it would shift the indexes.
    std::erase_if(entries_, [](const auto& e) { return !e->handle && !e->running; });
}

} // namespace ld
