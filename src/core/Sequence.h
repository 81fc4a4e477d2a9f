// Resumable sequences: C++20 coroutines owned by a behaviour.
//
//   Sequence FishItem::infoOP() {
//       ...
//       co_await wait(clipLength);   // seconds of scaled time
//       co_await nextFrame();
//       co_await waitFor(download);  // until the download reports done
//   }
//   startSequence(infoOP());
//
// Rules (Behaviour.h repeats them where they are used):
// - startSequence runs the sequence at once, up to its first wait.
// - A wait started in frame k never resumes in frame k; wait(0) resumes in the next frame.
//   Waits resume in the sequence step of the frame (after every behaviour's update and
//   before lateUpdate), in the order the sequences were started.
// - Scaled time: with the time scale at 0 a wait(t > 0) never ends.
// - stopAllSequences() on the owner abandons them: their frames are destroyed (locals
//   run their destructors) and they never resume. Destroying the owner's object, or
//   deactivating it, does the same; disabling only the behaviour does not.
#pragma once

#include <coroutine>
#include <cstdint>
#include <memory>

namespace ld {

// A hook that an asynchronous operation (an HTTP download) completes.
struct DownloadHook {
    bool done = false;
};

class Sequence {
public:
    enum class WaitKind { none, seconds, frame, download };
    struct promise_type {
        WaitKind waitKind = WaitKind::none;
        double waitUntil = 0;          // scaled time at which a seconds wait ends
        std::uint64_t waitFrame = 0;   // frame in which the wait began
        std::shared_ptr<DownloadHook> download;
        Sequence get_return_object() {
            return Sequence(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Sequence() = default;
    explicit Sequence(Handle h) : h_(h) {}
    Sequence(Sequence&& o) noexcept : h_(o.h_) { o.h_ = {}; }
    Sequence& operator=(Sequence&& o) noexcept;
    Sequence(const Sequence&) = delete;
    Sequence& operator=(const Sequence&) = delete;
    ~Sequence();

    // Hands the coroutine over (used by the scheduler).
    Handle release() {
        Handle h = h_;
        h_ = {};
        return h;
    }

private:
    Handle h_{};
};

struct WaitSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const;
    void await_resume() const noexcept {}
};
struct WaitFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const;
    void await_resume() const noexcept {}
};
struct WaitDownload {
    std::shared_ptr<DownloadHook> hook;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const;
    void await_resume() const noexcept {}
};

// Seconds of scaled time; 0 or less resumes in the next frame.
inline WaitSeconds wait(float seconds) { return {seconds}; }
inline WaitSeconds wait(double seconds) { return {static_cast<float>(seconds)}; }
// Also beats the C library's wait(int*) for a literal 0.
inline WaitSeconds wait(int seconds) { return {static_cast<float>(seconds)}; }
inline WaitFrame nextFrame() { return {}; }
inline WaitDownload waitFor(std::shared_ptr<DownloadHook> hook) { return {std::move(hook)}; }

} // namespace ld
