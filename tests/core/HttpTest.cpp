// The engine's side of HTTP: which addresses may be fetched at all, the offline client
// the engine starts with, the frame in which a finished download resumes its sequence,
// and the sizes read from downloaded image bytes.
#include "core/Behaviour.h"
#include "core/EncodedImage.h"
#include "core/Engine.h"
#include "core/Http.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace ld;

namespace {

// A client that records what reaches it and finishes downloads when the test says so,
// at the next poll.
struct ManualClient : HttpClient {
    std::vector<std::string> fetched;
    // Handles are kept after they finish, so a test can still look at a download once its
    // behaviour is gone.
    std::vector<DownloadHandle> started;
    // Answers waiting for the next poll, each with the download it belongs to.
    std::vector<std::pair<DownloadHandle, HttpResponse>> due;
    int answerAtNextPoll = 0; // not 0: every download started is answered with this status
    // Only queues the answer. The download stays unfinished until poll() runs, as it would with a
    // real transfer.
    void finishAtNextPoll(const DownloadHandle& d, int status, std::string body) {
        HttpResponse r;
        r.status = status;
        r.body = std::move(body);
        due.emplace_back(d, std::move(r));
    }
    void poll() override {
        // The queue is emptied before any download is finished, so an answer queued while finish()
        // runs waits for the following poll and cannot disturb this loop. The clear() is needed
        // because a moved-from vector has no specified content.
        auto now = std::move(due);
        due.clear();
        for (auto& [d, r] : now) d->finish(std::move(r));
    }

protected:
    // The blocking request is answered at once with 200 and an empty body; it never enters the
    // queue that poll() works through.
    HttpResponse fetch(const std::string& url, const HttpOptions&) override {
        fetched.push_back(url);
        HttpResponse r;
        r.status = 200;
        return r;
    }
    void start(DownloadHandle d) override {
        // Queue first, store second: the handle is moved away on the next line and would be empty
        // afterwards.
        if (answerAtNextPoll) finishAtNextPoll(d, answerAtNextPoll, {});
        started.push_back(std::move(d));
    }
};

// Each address is tried in three ways: get() ends in fetch(), while getText() and getImage() end
// in start(). An accepted address therefore leaves one entry in fetched and two in started, and a
// refused one leaves both empty.
TEST(HttpAddresses, OnlyHttpAndHttpsWithAHostReachTheClient) {
    struct Case {
        // A std::string, because one address contains a zero byte that would end a C string. Its
        // length of 25 is 20 for the part up to the slash, 1 for the zero byte and 4 for ".png".
        std::string url;
        bool fetched;
    } cases[] = {
        {"http://example.com/more_games/more.php", true},
        {"HTTPS://Example.com", true},
        {"https://example.com/icon.png?size=2#x", true},
        {"http://127.0.0.1:8080/", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"ftp://example.com/list", false},
        {"example.com/more_games/more.php", false},
        {"//example.com/icon.png", false},
        {"", false},
        {"https://", false},
        {"http:///etc/passwd", false},
        {" https://example.com", false},
        {"https://example.com/a b", false},
        {"https://example.com/\r\nHost: other", false},
        {std::string("https://example.com/\0.png", 25), false},
    };
    Engine engine;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        // A new client for each address, so the counts below start from zero. The plain pointer is
        // taken before ownership moves to the engine.
        auto owned = std::make_unique<ManualClient>();
        ManualClient* client = owned.get();
        engine.setHttpClient(std::move(owned));
        HttpResponse r = engine.http().get(c.url);
        DownloadHandle text = engine.http().getText(c.url);
        DownloadHandle image = engine.http().getImage(c.url);
        EXPECT_EQ(isHttpUrl(c.url), c.fetched);
        EXPECT_EQ(client->fetched.size(), c.fetched ? 1u : 0u);
        EXPECT_EQ(client->started.size(), c.fetched ? 2u : 0u);
        if (!c.fetched) {
            EXPECT_EQ(r.error, HttpError::refused);
            for (const auto& d : {text, image}) {
                // No poll has run here, so a caller waiting on a refused download does not depend
                // on a later frame.
                EXPECT_TRUE(d->done) << "a refused download is over at once";
                EXPECT_EQ(d->error(), HttpError::refused);
                EXPECT_FALSE(d->succeeded());
            }
        }
    }
}

// The same check runs twice, before any client is set and after one is removed, to show that both
// states behave alike.
TEST(HttpOffline, TheEngineRefusesEveryRequestUntilAClientIsSet) {
    Engine engine;
    auto check = [&engine](const char* when) {
        SCOPED_TRACE(when);
        EXPECT_EQ(engine.http().get("https://example.com/probe").error, HttpError::offline);
        DownloadHandle d = engine.http().getText("https://example.com/list");
        EXPECT_TRUE(d->done);
        EXPECT_EQ(d->error(), HttpError::offline);
        // Status 0 means that no HTTP answer arrived; the reason is in error().
        EXPECT_EQ(d->status(), 0);
    };
    check("from the start");
    engine.setHttpClient(std::make_unique<ManualClient>());
    EXPECT_EQ(engine.http().get("https://example.com/probe").status, 200);
    // Null is a valid argument: http() still returns a usable client afterwards, one that answers
    // offline.
    engine.setHttpClient(nullptr);
    check("after the client was taken away");
}

// A behaviour that fetches a list before its first frame and waits for it.
struct ListFetcher : Behaviour {
    LD_COMPONENT(ListFetcher)
    std::string url;
    // A member rather than a local of the sequence, so the tests can inspect the download while
    // the sequence is waiting.
    DownloadHandle download;
    // Frame numbers noted just before the wait and just after it; the tests compare them to see in
    // which frame the sequence went on.
    std::uint64_t startedIn = 0, resumedIn = 0;
    bool resumed = false;
    std::string text;
    // Reads url in the first frame and not when the component is added, which is why the scene can
    // fill url in after addComponent().
    void start() override { startSequence(fetch()); }
    Sequence fetch() {
        download = Engine::current().http().getText(url);
        startedIn = Time::frameCount();
        // The sequence is suspended here until the download is done, whether it succeeded or
        // failed. Code after this line must not assume a good answer.
        co_await waitFor(download);
        resumed = true;
        resumedIn = Time::frameCount();
        text = download->text();
    }
};

// Loads a scene with one ListFetcher on an engine whose client the test controls. No frame has run
// when SetUp() ends, so a test can still configure the client before the request is made.
struct DownloadWaitTest : ::testing::Test {
    Engine engine;
    // Not owned: the engine holds the client, and the scene holds the fetcher below. The fetcher
    // pointer must not be used once its object is destroyed.
    ManualClient* client = nullptr;
    ListFetcher* fetcher = nullptr;
    void SetUp() override {
        auto owned = std::make_unique<ManualClient>();
        client = owned.get();
        // Has to happen before the first frame, or start() would ask the offline client and the
        // download would be over immediately.
        engine.setHttpClient(std::move(owned));
        engine.registerScene("MoreGames", [this](Scene& s) {
            fetcher = s.createObject("MoreGamesChecker")->addComponent<ListFetcher>();
            fetcher->url = "https://games.example/more_games/more.php";
        });
        // Runs the function registered above, which sets fetcher; before this call it is still
        // null.
        engine.loadSceneNow("MoreGames");
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine.frame(1 / 60.f);
    }
};

TEST_F(DownloadWaitTest, ASequenceResumesInTheFrameItsDownloadIsDone) {
    frames(4);
    ASSERT_EQ(client->started.size(), 1u);
    EXPECT_FALSE(fetcher->resumed) << "nothing finished the download yet";
    // The answer is queued between two frames, so the poll of the next frame delivers it.
    client->finishAtNextPoll(client->started[0], 200, "[]");
    // Read before the frame runs, so it is the number of the frame about to start: after frames 0
    // to 3 it is 4, and the sequence must resume in 4, not 5.
    const std::uint64_t finishing = engine.time().frameCount;
    frames(1);
    ASSERT_TRUE(fetcher->resumed);
    EXPECT_EQ(fetcher->resumedIn, finishing) << "polled before the sequences of the same frame resume";
    EXPECT_EQ(fetcher->text, "[]");
    EXPECT_TRUE(fetcher->download->succeeded());
}

// The counterpart of the test above: here the request and its answer fall into the same frame. The
// download is done at the end of frame 0, but the sequence goes on only in frame 1.
TEST_F(DownloadWaitTest, ADownloadDoneInTheFrameItBeganResumesInTheNext) {
    client->answerAtNextPoll = 404; // start() asks in frame 0; that frame's poll answers
    frames(1);
    ASSERT_EQ(client->started.size(), 1u);
    EXPECT_EQ(fetcher->startedIn, 0u);
    EXPECT_TRUE(fetcher->download->done);
    EXPECT_FALSE(fetcher->resumed);
    frames(1);
    ASSERT_TRUE(fetcher->resumed) << "a failed answer ends the wait as well";
    EXPECT_EQ(fetcher->resumedIn, 1u);
    EXPECT_EQ(fetcher->download->status(), 404);
    EXPECT_FALSE(fetcher->download->succeeded());
}

TEST_F(DownloadWaitTest, TheWaitOfADestroyedBehaviourIsAbandoned) {
    frames(2);
    ASSERT_EQ(client->started.size(), 1u);
    destroy(fetcher->owner());
    // One frame for the destruction to take effect before the late answer is queued. From here on
    // fetcher points to a dead object, so the checks go through the client's own handle.
    frames(1);
    client->finishAtNextPoll(client->started[0], 200, "late");
    frames(2); // nothing left to resume: no crash, no call into the dead behaviour
    EXPECT_TRUE(client->started[0]->done);
    // A higher count would mean that the abandoned sequence, the behaviour's download field or the
    // client's queue still keeps a reference.
    EXPECT_EQ(client->started[0].use_count(), 1) << "only the client still holds the download";
}

// ---- image bytes ------------------------------------------------------------------

// The signature, the header chunk and the end chunk (checksums are not looked at).
std::vector<std::uint8_t> pngHeader(std::uint32_t w, std::uint32_t h) {
    std::vector<std::uint8_t> b = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
    // Width first, then height, each with its highest byte first: 64 becomes 0, 0, 0, 64. With
    // these 8 bytes the vector has 24.
    for (std::uint32_t v : {w, h})
        for (int s = 24; s >= 0; s -= 8) b.push_back(static_cast<std::uint8_t>(v >> s));
    // Completes the header chunk at byte 33, the offset that pngWithLyingChunk() and one of the
    // cut cases rely on.
    b.insert(b.end(), {8, 6, 0, 0, 0, 0xAA, 0xAA, 0xAA, 0xAA});
    b.insert(b.end(), {0, 0, 0, 0, 'I', 'E', 'N', 'D', 0xAE, 0x42, 0x60, 0x82});
    return b;
}

// The same with a chunk between header and end whose length claims more than there is.
std::vector<std::uint8_t> pngWithLyingChunk() {
    auto b = pngHeader(8, 8);
    const std::vector<std::uint8_t> chunk = {0x5A, 0x5A, 0x5A, 0x5A, 'I', 'D', 'A', 'T', 1, 2, 3, 4};
    // Offset 33 is the end of the header chunk: 16 bytes up to its name, 8 for the size and 9 for
    // the rest.
    b.insert(b.begin() + 33, chunk.begin(), chunk.end());
    return b;
}

// Start of image, an APP0 segment, optionally a Huffman table, then a frame of that kind.
std::vector<std::uint8_t> jpegHeader(std::uint8_t frameMarker, std::uint16_t w, std::uint16_t h, bool tableFirst) {
    std::vector<std::uint8_t> b = {0xFF, 0xD8, 0xFF, 0xE0, 0, 16, 'J', 'F', 'I', 'F', 0, 1, 1, 0, 0, 1, 0, 1, 0, 0};
    if (tableFirst) b.insert(b.end(), {0xFF, 0xC4, 0, 7, 0x00, 0x12, 0x34, 0x56, 0x78});
    // A JPEG frame stores the height before the width, the reverse of PNG. The segment length of
    // 17 counts its own two bytes, the six that follow here and the nine appended below.
    b.insert(b.end(), {0xFF, frameMarker, 0, 17, 8, static_cast<std::uint8_t>(h >> 8), static_cast<std::uint8_t>(h),
                       static_cast<std::uint8_t>(w >> 8), static_cast<std::uint8_t>(w), 3});
    b.insert(b.end(), 9, 0);
    return b;
}

// Each row is read twice: directly by encodedImageSize(), and through a sprite made from the same
// bytes.
TEST(EncodedImage, SizeComesFromAPngOrJpegHeaderAndNothingElse) {
    auto cut = [](std::vector<std::uint8_t> b, size_t n) {
        b.resize(n);
        return b;
    };
    // Cutting the PNG to 20 bytes leaves its width but no height; cutting it to 33 leaves a full
    // header, which is still refused. The JPEG cut to 26 bytes ends halfway through the height. A
    // JPEG segment length includes its own two bytes, so 1 is impossible.
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
        bool ok;
        // For a refused row these are the size its sprite must report, 0 by 0.
        int w, h;
    } cases[] = {
        {"png", pngHeader(64, 32), true, 64, 32},
        {"png cut inside the header", cut(pngHeader(64, 32), 20), false, 0, 0},
        {"png cut before its end chunk", cut(pngHeader(64, 32), 33), false, 0, 0},
        {"png with a chunk longer than the bytes", pngWithLyingChunk(), false, 0, 0},
        {"png of width 0", pngHeader(0, 32), false, 0, 0},
        {"png too large to decode", pngHeader(40000, 40000), false, 0, 0},
        {"png with a huge width that wraps as signed", pngHeader(0x80000001u, 4), false, 0, 0},
        {"baseline jpeg", jpegHeader(0xC0, 120, 90, false), true, 120, 90},
        {"progressive jpeg after a Huffman table", jpegHeader(0xC2, 48, 50, true), true, 48, 50},
        {"jpeg cut inside the frame", cut(jpegHeader(0xC0, 120, 90, false), 26), false, 0, 0},
        {"jpeg whose segment runs past the end", {0xFF, 0xD8, 0xFF, 0xE0, 0x40, 0x00, 'J'}, false, 0, 0},
        {"jpeg with image data before any frame", {0xFF, 0xD8, 0xFF, 0xDA, 0, 2, 0xFF, 0xD9}, false, 0, 0},
        {"jpeg with a segment length below 2", {0xFF, 0xD8, 0xFF, 0xE0, 0, 1, 0, 0}, false, 0, 0},
        {"an error page", {'<', 'h', 't', 'm', 'l', '>'}, false, 0, 0},
        {"nothing", {}, false, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int w = -1, h = -1;
        EXPECT_EQ(encodedImageSize(c.bytes.data(), c.bytes.size(), w, h), c.ok);
        auto sprite = spriteFromEncodedImage("icon", std::make_shared<const std::vector<std::uint8_t>>(c.bytes));
        ASSERT_NE(sprite->encoded, nullptr) << "kept even when unreadable, so it draws nothing instead of a box";
        EXPECT_EQ(sprite->width, c.w);
        EXPECT_EQ(sprite->height, c.h);
        EXPECT_TRUE(sprite->file.empty());
    }
}

TEST(EncodedImage, ADownloadsSpriteIsMadeFromItsBytesOnceItIsDone) {
    Download d("https://games.example/icons/fish.png", Download::Kind::image, {});
    EXPECT_EQ(d.sprite(), nullptr) << "nothing to show before the bytes are there";
    HttpResponse r;
    r.status = 200;
    const auto header = pngHeader(16, 8);
    // Copied by iterator range, since the bytes contain zeros that would end a C string.
    r.body.assign(header.begin(), header.end());
    d.finish(r);
    // The argument is the number of pixels per world unit: a width of 16 at 50 gives 0.32.
    auto s = d.sprite(50);
    ASSERT_NE(s, nullptr);
    // The name is the last part of the address, extension included.
    EXPECT_EQ(s->name, "fish.png");
    EXPECT_EQ(s->width, 16);
    EXPECT_EQ(s->height, 8);
    EXPECT_FLOAT_EQ(s->worldSize().x, 16.0f / 50.0f);
    // Asking again without the argument returns the sprite already made at 50; the scale of the
    // first successful call stays.
    EXPECT_EQ(d.sprite(), s) << "one sprite per download, so its texture is decoded once";
    EXPECT_EQ(d.text().size(), header.size());

    // A second answer must be ignored, or a sprite already handed out would no longer match its
    // download.
    HttpResponse later;
    later.status = 500;
    d.finish(later);
    EXPECT_EQ(d.status(), 200) << "a download is finished once";
}

} // namespace
