// The headless client: a table of answers that completes a scene's download waits in
// the frames its delays say, fails as the network would, and can hand the game's own
// addresses to a real server on loopback.
#include "Fetchers.h"
#include "LoopbackServer.h"

#include "platform/headless/HeadlessPlatform.h"
#include "platform/headless/TableHttpClient.h"

using namespace ld;
using namespace ld::test;

namespace {

const std::string kList = "https://games.example/more_games/more.php";

// The engine owns the client and the scene owns the fetcher, so the fixture holds both through
// plain pointers. Tests script answers through table, then let the engine's frames deliver them.
class TableHttpClientTest : public ::testing::Test {
protected:
    Engine engine;
    // Borrowed from the engine. A test that gives the engine another client must reach that one
    // through engine.http() and leave this pointer alone.
    TableHttpClient* table = nullptr;
    void SetUp() override {
        auto owned = std::make_unique<TableHttpClient>();
        // Taken before the move, because owned no longer holds the client afterwards.
        table = owned.get();
        engine.setHttpClient(std::move(owned));
    }
    // A fresh scene whose fetcher asks for url before the scene's first frame.
    TextFetcher* sceneFetching(const std::string& url, HttpOptions options = {}) {
        // The builder is handed to the engine and may outlive this call, so url and options are
        // captured by value. Loops register the same name again and count on the newest builder
        // being the one that runs.
        engine.registerScene("MoreGames", [this, url, options](Scene& s) {
            built_ = s.createObject("MoreGamesChecker")->addComponent<TextFetcher>();
            built_->url = url;
            built_->options = options;
        });
        // Loading runs the builder, which sets built_. The pointer is good only while that scene
        // is loaded, so callers take a new one for each case.
        engine.loadSceneNow("MoreGames");
        return built_;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine.frame(1 / 60.f);
    }

private:
    TextFetcher* built_ = nullptr;
};

TEST_F(TableHttpClientTest, ADelayedAnswerCompletesTheWaitInItsFrame) {
    // Asked in the scene's first frame, before its updates. A wait never ends in the
    // frame it began, so delays 0 and 1 both resume in the frame after.
    struct Case {
        int delay;
        std::uint64_t resumedAfter; // frames after the one that asked
    } cases[] = {{0, 1}, {1, 1}, {2, 2}, {5, 5}};
    for (const auto& c : cases) {
        SCOPED_TRACE("delay " + std::to_string(c.delay));
        // Answering the same address again replaces the earlier delay, which lets one client serve
        // all four cases.
        table->answer(kList, 200, "[]", c.delay);
        TextFetcher* f = sceneFetching(kList);
        // Read before any frame runs, so it is the number the asking frame will have. With delay 2
        // and asking N, frames N and N+1 leave the fetcher waiting and N+2 resumes it.
        const std::uint64_t asking = engine.time().frameCount;
        frames(static_cast<int>(c.resumedAfter));
        EXPECT_FALSE(f->resumed) << "not before its frame";
        frames(1);
        ASSERT_TRUE(f->resumed);
        EXPECT_EQ(f->resumedIn, asking + c.resumedAfter);
        EXPECT_TRUE(f->download->succeeded());
        EXPECT_EQ(f->download->text(), "[]");
    }
}

TEST_F(TableHttpClientTest, FailuresComeAsTheNetworkWouldGiveThem) {
    table->answer("https://games.example/gone", 404, "<html>gone</html>");
    // 2048 bytes against the limit of 1024 set below: the caller gets tooLarge with status 0, not
    // the 200 given here.
    table->answer("https://games.example/big", 200, std::string(2048, 'x'));
    table->fail("https://games.example/slow", HttpError::timeout, 3);
    struct Case {
        std::string url;
        HttpError error;
        int status;
    } cases[] = {
        {"https://games.example/gone", HttpError::none, 404},
        {"https://games.example/big", HttpError::tooLarge, 0},
        {"https://games.example/slow", HttpError::timeout, 0},
        {"https://not-in-the-table.example/", HttpError::connect, 0},
    };
    HttpOptions o;
    o.maxBytes = 1024;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        // The blocking call returns its result with no frame run, even for the address with a
        // delay of 3.
        const HttpResponse blocking = engine.http().get(c.url, o);
        EXPECT_EQ(blocking.error, c.error);
        EXPECT_EQ(blocking.status, c.status);
        TextFetcher* f = sceneFetching(c.url, o);
        // Six frames outlast the longest delay: asked in the first, the timeout arrives in the
        // fourth.
        frames(6);
        ASSERT_TRUE(f->resumed);
        EXPECT_EQ(f->download->error(), c.error);
        EXPECT_EQ(f->download->status(), c.status);
        // The 404 has no transport error and still isn't a success, so error() alone can't tell a
        // caller that a download worked.
        EXPECT_FALSE(f->download->succeeded());
    }
}

TEST_F(TableHttpClientTest, RequestsAreRecordedAndRefusedOnesNeverArrive) {
    table->answer(kList, 200, "[]");
    engine.http().get("file:///etc/passwd");
    engine.http().getText("javascript:alert(1)");
    engine.http().get(kList);
    DownloadHandle icon = engine.http().getImage("https://games.example/icon.png");
    // Four calls leave two records. The icon has no answer in the table but is still recorded,
    // since its address is acceptable.
    ASSERT_EQ(table->requests().size(), 2u);
    EXPECT_EQ(table->requests()[0], kList);
    EXPECT_EQ(table->requests()[1], "https://games.example/icon.png");
}

TEST_F(TableHttpClientTest, ALeftSceneDropsItsDownload) {
    // The delay of 10 keeps the request waiting through the two frames before the scene is left.
    table->answer(kList, 200, "[]", 10);
    sceneFetching(kList);
    frames(2);
    EXPECT_EQ(table->pending(), 1);
    engine.registerScene("Menu", [](Scene&) {});
    engine.loadSceneNow("Menu");
    // The count is checked after one frame of the new scene, so the drop may happen as late as
    // that frame.
    frames(1);
    EXPECT_EQ(table->pending(), 0);
    frames(12); // its answer is never delivered to the dead behaviour
}

TEST_F(TableHttpClientTest, PointedAtAServerTheGamesOwnAddressesReachIt) {
    LoopbackServer server;
    server.route("/more_games/more.php", {200, R"([{"id":"20"}])"});
    HeadlessPlatform platform{PlatformOptions{64, 64, "test", "", server.url()}};
    // Takes the place of the fixture's client, so table is not used from here on.
    engine.setHttpClient(platform.createHttp());
    auto* forwarding = dynamic_cast<TableHttpClient*>(&engine.http());
    ASSERT_NE(forwarding, nullptr);
    forwarding->answer("https://games.example/icon.png", 200, "from the table");

    // The route is for the bare path, so the 404 shows that the query went along; had it been cut
    // off, the status would be 200.
    EXPECT_EQ(engine.http().get(kList + "?lang=tr").status, 404) << "path and query are kept";
    EXPECT_EQ(engine.http().get("https://games.example/icon.png").body, "from the table");
    TextFetcher* f = sceneFetching(kList);
    // A real server answers in its own time, not after a set number of frames, so this runs frames
    // until the answer is in.
    framesUntil(engine, [&] { return f->resumed; });
    EXPECT_EQ(f->download->text(), R"([{"id":"20"}])");
    const std::vector<std::string> expected = {"/more_games/more.php?lang=tr", "/more_games/more.php"};
    EXPECT_EQ(server.paths(), expected) << "the table's own answers never reach the server";
}

TEST(TableHttpClientServer, OnlyAnHttpOriginIsAccepted) {
    struct Case {
        const char* origin;
        bool ok;
    } cases[] = {
        {"http://127.0.0.1:8080", true},
        {"https://localhost", true},
        {"", true}, // off again
        {"http://127.0.0.1:8080/more_games", false},
        {"http://127.0.0.1:8080?x", false},
        {"file:///tmp", false},
        {"127.0.0.1:8080", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.origin);
        TableHttpClient t;
        ASSERT_TRUE(t.setServer("http://first.example"));
        EXPECT_EQ(t.setServer(c.origin), c.ok);
        EXPECT_EQ(t.server(), c.ok ? c.origin : "http://first.example");
    }
}

} // namespace
