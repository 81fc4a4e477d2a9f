// The libcurl client against a server on loopback that the test runs itself: answers,
// redirects, a server that never answers, bodies over the size limit, addresses that
// must never reach the network, and downloads that complete a scene's waits.
#include "DrawFixture.h"
#include "Fetchers.h"
#include "LoopbackServer.h"

#include "platform/net/CurlHttpClient.h"

#include <fstream>
#include <iterator>

using namespace ld;
using namespace ld::test;

namespace {

// GoogleTest builds a fresh fixture for each test, so routes and the connection count never carry
// over. The client is declared after the server and therefore destroyed before it.
class CurlHttpClientTest : public ::testing::Test {
protected:
    LoopbackServer server;
    CurlHttpClient client;

    // The same request made both ways: the blocking GET and a download polled to its end.
    std::pair<HttpResponse, HttpResponse> bothWays(const std::string& url, const HttpOptions& o) {
        // The blocking call has returned before the download starts, so the server sees two
        // separate requests with the same options.
        HttpResponse blocking = client.get(url, o);
        DownloadHandle d = client.getText(url, o);
        pollUntilDone(client, d);
        // The pair holds its own copies of both responses, so the handle can go out of scope here.
        return {blocking, d->response()};
    }
};

TEST_F(CurlHttpClientTest, AnswersAndRedirects) {
    server.route("/ok", {200, "hello"});
    server.route("/missing", {404, "nope"});
    server.route("/moved", {301, "", "Location: /ok\r\n"});
    // This redirect and the next lead from http to another scheme. The table expects refused with
    // status 0, so the 302 itself must not be reported as an answer.
    server.route("/to-file", {302, "", "Location: file:///etc/passwd\r\n"});
    server.route("/to-ftp", {302, "", "Location: ftp://127.0.0.1/ok\r\n"});
    server.route("/loop", {302, "", "Location: /loop\r\n"});
    struct Case {
        const char* path;
        // Zero means the redirect is handed back as the answer: /moved then gives 301 without an
        // error. Running out of a nonzero allowance is an error instead: /loop with 3 ends in
        // transfer.
        int maxRedirects;
        HttpError error;
        int status;
        const char* body;
    } cases[] = {
        {"/ok", 5, HttpError::none, 200, "hello"},
        {"/missing", 5, HttpError::none, 404, "nope"},
        {"/no-such-route", 5, HttpError::none, 404, "no route"},
        {"/moved", 5, HttpError::none, 200, "hello"},
        {"/moved", 0, HttpError::none, 301, ""},
        {"/to-file", 5, HttpError::refused, 0, ""},
        {"/to-ftp", 5, HttpError::refused, 0, ""},
        {"/loop", 3, HttpError::transfer, 0, ""},
    };
    for (const auto& c : cases) {
        // The allowance is part of the trace because /moved appears twice.
        SCOPED_TRACE(std::string(c.path) + " with " + std::to_string(c.maxRedirects) + " redirects");
        HttpOptions o;
        o.maxRedirects = c.maxRedirects;
        auto [blocking, async] = bothWays(server.url(c.path), o);
        for (const HttpResponse& r : {blocking, async}) {
            EXPECT_EQ(r.error, c.error) << httpErrorName(r.error);
            EXPECT_EQ(r.status, c.status);
            EXPECT_EQ(r.body, c.body);
        }
    }
}

TEST_F(CurlHttpClientTest, AServerThatNeverAnswersEndsAtTheTimeLimit) {
    server.route("/silent", {.neverAnswer = true});
    HttpOptions o;
    // Both limits are one second and the two requests run one after the other, so this test takes
    // about two seconds.
    o.connectTimeoutSeconds = 1;
    o.totalTimeoutSeconds = 1;
    auto [blocking, async] = bothWays(server.url("/silent"), o);
    for (const HttpResponse& r : {blocking, async}) {
        EXPECT_EQ(r.error, HttpError::timeout) << httpErrorName(r.error);
        EXPECT_EQ(r.status, 0);
    }
    // Without this count, a connection that was never made could pass for the same timeout.
    EXPECT_EQ(server.connections(), 2) << "connected both times: it was the answer that never came";
}

TEST_F(CurlHttpClientTest, ABodyOverTheSizeLimitIsRefused) {
    const std::string big(64 * 1024, 'x');
    server.route("/announced", {200, big});
    // Same status and body as /announced; only the trailing flags differ, so the limit is checked
    // on both ways of sending the body.
    server.route("/unannounced", {200, big, "", false, true});
    // Exactly 1000 bytes against a limit of 1000: the limit is inclusive, and a client that
    // refused at equality would fail here.
    server.route("/exactly", {200, std::string(1000, 'y')});
    server.route("/exactly-unannounced", {200, std::string(1000, 'y'), "", false, true});
    struct Case {
        const char* path;
        HttpError error;
        // A refused body must leave nothing behind, not even the first 1000 bytes.
        size_t size;
    } cases[] = {
        {"/announced", HttpError::tooLarge, 0},
        {"/unannounced", HttpError::tooLarge, 0},
        {"/exactly", HttpError::none, 1000},
        {"/exactly-unannounced", HttpError::none, 1000},
    };
    HttpOptions o;
    o.maxBytes = 1000;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        auto [blocking, async] = bothWays(server.url(c.path), o);
        for (const HttpResponse& r : {blocking, async}) {
            EXPECT_EQ(r.error, c.error) << httpErrorName(r.error);
            EXPECT_EQ(r.body.size(), c.size);
        }
    }
}

TEST_F(CurlHttpClientTest, AddressesThatAreNotHttpNeverReachTheNetwork) {
    server.route("/ok", {200, "hello"});
    const std::string hostPort = server.url().substr(7); // 127.0.0.1:PORT
    // All but the file address contain the live server's host and port, so a client that did try
    // to connect would show up in the connection count. The last two have no scheme of their own.
    const std::string urls[] = {
        "file:///etc/passwd",
        "javascript:fetch('" + server.url("/ok") + "')",
        "ftp://" + hostPort + "/ok",
        "gopher://" + hostPort + "/ok",
        hostPort + "/ok",
        "//" + hostPort + "/ok",
    };
    for (const auto& url : urls) {
        SCOPED_TRACE(url);
        EXPECT_EQ(client.get(url).error, HttpError::refused);
        DownloadHandle d = client.getImage(url);
        // The refusal is complete when getImage returns, before any poll.
        EXPECT_TRUE(d->done);
        EXPECT_EQ(d->error(), HttpError::refused);
        // Gives the client a chance to start anything it had queued, so the zero counts below mean
        // something.
        client.poll();
    }
    EXPECT_EQ(client.pending(), 0);
    EXPECT_EQ(server.connections(), 0);
    EXPECT_EQ(client.get(server.url("/ok")).status, 200);
    EXPECT_EQ(server.connections(), 1) << "the server does count connections";
}

TEST_F(CurlHttpClientTest, ADownloadNobodyWaitsForIsStopped) {
    server.route("/silent", {.neverAnswer = true});
    // The route never answers, so the download can't end by completing; when pending falls to
    // zero, it is because the handle was released.
    DownloadHandle d = client.getText(server.url("/silent"));
    client.poll();
    EXPECT_EQ(client.pending(), 1);
    // Drops the test's only handle. The count is read after one more poll, which is when the
    // client must have let go of the transfer.
    d.reset();
    client.poll();
    EXPECT_EQ(client.pending(), 0);
}

// A scene whose behaviours fetch a list and an icon through the engine's client.
class CurlDownloadSceneTest : public DrawFixture {
protected:
    // A member of the derived class, so it is destroyed before the base fixture's engine and the
    // client handed to it.
    LoopbackServer server;
    void SetUp() override {
        DrawFixture::SetUp();
        // Set after the base has loaded the scene but before a test adds fetchers, so their
        // requests go through libcurl.
        engine.setHttpClient(std::make_unique<CurlHttpClient>());
    }
};

// Binary mode and stream buffer iterators keep every byte, whitespace included. A file that can't
// be opened gives an empty string.
std::string fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST_F(CurlDownloadSceneTest, AListAndAnIconCompleteTheirWaitsAndTheIconIsDrawn) {
    server.route("/more_games/more.php", {200, R"([{"id":"3","icon":"/icons/3.png"}])"});
    // Serves the PNG that the base SetUp wrote, so the colours expected below are those of the
    // quadrant picture.
    server.route("/icons/3.png", {200, fileBytes(quadrants->file), "Content-Type: image/png\r\n"});

    auto* list = engine.createObject("MoreGamesChecker")->addComponent<TextFetcher>();
    list->url = server.url("/more_games/more.php");
    GameObject* iconObject = engine.createObject("icon");
    iconObject->addComponent<SpriteRenderer>();
    auto* icon = iconObject->addComponent<IconFetcher>();
    icon->url = server.url("/icons/3.png");
    icon->pixelsPerUnit = 2; // 8 pixels: 4 world units, 40 window pixels

    // Runs frames until both waits have resumed; the two downloads may finish in either order.
    framesUntil(engine, [&] { return list->resumed && icon->resumed; });
    EXPECT_TRUE(list->download->succeeded());
    EXPECT_EQ(list->download->text(), R"([{"id":"3","icon":"/icons/3.png"}])");
    // Fatal, since the pixel checks would say nothing about drawing if the icon had not arrived.
    ASSERT_TRUE(icon->download->succeeded());
    auto img = shoot();
    ASSERT_TRUE(img && img->ok());
    // The icon is centred at (100, 50) and 40 pixels wide, so it covers 80 to 120 across and 30 to
    // 70 down. Each sample lies 10 pixels from the centre both ways, in the middle of a quadrant
    // and away from its edges.
    EXPECT_TRUE(img->at(90, 40).near(kRed)) << img->at(90, 40);
    EXPECT_TRUE(img->at(110, 40).near(kGreen)) << img->at(110, 40);
    EXPECT_TRUE(img->at(90, 60).near(kBlue)) << img->at(90, 60);
    EXPECT_TRUE(img->at(110, 60).near(kYellow)) << img->at(110, 60);
}

} // namespace
