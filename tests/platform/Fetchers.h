// Behaviours that fetch before their first frame and wait for the download in a
// sequence, as the game's screens do, and a frame loop for downloads that travel over a
// real socket.
#pragma once

#include "core/Behaviour.h"
#include "core/Engine.h"
#include "core/Http.h"
#include "core/Sprite.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>

namespace ld::test {

struct TextFetcher : Behaviour {
    LD_COMPONENT(TextFetcher)
    std::string url;
    HttpOptions options;
    DownloadHandle download;
    bool resumed = false;
    std::uint64_t resumedIn = 0;
    void start() override { startSequence(fetch()); }
    Sequence fetch() {
        download = Engine::current().http().getText(url, options);
        co_await waitFor(download);
        resumed = true;
        resumedIn = Time::frameCount();
    }
};

// Fetches an image and shows it on its own sprite renderer.
struct IconFetcher : Behaviour {
    LD_COMPONENT(IconFetcher)
    std::string url;
    float pixelsPerUnit = 100;
    DownloadHandle download;
    bool resumed = false;
    void start() override { startSequence(fetch()); }
    Sequence fetch() {
        download = Engine::current().http().getImage(url);
        co_await waitFor(download);
        resumed = true;
        if (auto* sr = owner()->getComponent<SpriteRenderer>()) sr->sprite = download->sprite(pixelsPerUnit);
    }
};

// Runs frames until `done` holds, giving the socket a moment between frames; fails the
// test when that takes more than a few hundred frames.
inline void framesUntil(Engine& engine, const std::function<bool()>& done) {
    for (int i = 0; i < 800 && !done(); ++i) {
        engine.frame(1 / 60.f);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_TRUE(done()) << "the download never finished";
}

// The same for a client polled by hand.
inline void pollUntilDone(HttpClient& client, const DownloadHandle& d) {
    for (int i = 0; i < 800 && !d->done; ++i) {
        client.poll();
        if (!d->done) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_TRUE(d->done) << "the download never finished: " << d->url();
}

} // namespace ld::test
