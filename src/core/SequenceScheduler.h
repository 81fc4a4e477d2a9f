// The scheduler of resumable sequences: it owns every suspended coroutine frame and
// resumes those whose wait is over, once per frame, in the order they were started.
#pragma once

#include "core/Sequence.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace ld {

class Behaviour;

class SequenceScheduler {
public:
    SequenceScheduler() = default;
    ~SequenceScheduler();
    SequenceScheduler(const SequenceScheduler&) = delete;
    SequenceScheduler& operator=(const SequenceScheduler&) = delete;

    // Runs the sequence up to its first wait; keeps it if it is not finished.
    void start(Behaviour& owner, Sequence s);
    // Abandons every sequence of the owner (those running right now end at their next wait).
    void stopAll(const Behaviour& owner);
    int countFor(const Behaviour& owner) const;
    int count() const;
    // Resumes every sequence whose wait is over (step 5 of a frame).
    void resumeReady(double scaledTime, std::uint64_t frame);
    // Destroys every frame (engine shutdown).
    void clear();

    // The frame counter and scaled time that new waits record.
    void setClock(double scaledTime, std::uint64_t frame) {
        now_ = scaledTime;
        frame_ = frame;
    }
    double now() const { return now_; }
    std::uint64_t frame() const { return frame_; }

private:
    struct Entry {
        Sequence::Handle handle;
        const Behaviour* owner;
        bool running = false;
        bool cancelled = false;
    };
    void runStep(Entry& e);
    void compact();
    std::vector<std::unique_ptr<Entry>> entries_;
    double now_ = 0;
    std::uint64_t frame_ = 0;
};

} // namespace ld
