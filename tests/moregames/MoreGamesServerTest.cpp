// The more-games corner of the real menu against a server on loopback that the test
// runs, over the network client the game uses: the answers it should make sense of, and
// servers that misbehave in every way we can think of. Whatever the server does, the menu
// answers every tap in the frame after it, nothing is opened that should not be, and the
// check ends by its own time limits.
#include "MenuFixture.h"
#include "platform/LoopbackServer.h"

#include "core/Engine.h"
#include "moregames/MoreGamesSettings.h"
#include "platform/net/CurlHttpClient.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <fstream>
#include <string>
#include <thread>

namespace ld::test {
namespace {

// The game's network client, counting the requests that would stand the frames still.
class CountingClient : public CurlHttpClient {
public:
    int blocking = 0;

protected:
    HttpResponse fetch(const std::string& url, const HttpOptions& options) override {
        ++blocking;
        return CurlHttpClient::fetch(url, options);
    }
};

std::string be32(std::uint32_t v) {
    return {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8), static_cast<char>(v)};
}
std::string pngClaiming(std::uint32_t w, std::uint32_t h) {
    std::string png = "\x89PNG\r\n\x1A\n";
    png += be32(13) + "IHDR" + be32(w) + be32(h) + std::string("\x08\x06\x00\x00\x00", 5) + be32(0);
    png += be32(0) + "IEND" + be32(0xAE426082);
    return png;
}

// The server's own way of writing addresses: every slash escaped.
std::string escaped(const std::string& url) {
    std::string out;
    for (char c : url) out += c == '/' ? std::string("\\/") : std::string(1, c);
    return out;
}

const char* kMarker = "little-diver-online";

struct ServerMenu : MenuFixture {
    // One connection at a time: a case whose server drips starts again with a new one.
    std::unique_ptr<LoopbackServer> server = std::make_unique<LoopbackServer>();
    CountingClient* http = nullptr;
    int tapsWhileWaiting = 0;

    std::string game(int id, const std::string& icon, const std::string& link, const std::string& name = "Oyun") {
        return R"({"id":")" + std::to_string(id) + R"(","name":")" + name + R"(","icon":")" +
               escaped(server->url(icon)) + R"(","android":")" + escaped(link) + R"("})";
    }

    // The menu, pointed at the server through the settings file of its data folder, with
    // time limits short enough for a test.
    void open() {
        std::ofstream(data.file(kMoreGamesSettingsFile))
            << R"({"probe": ")" << server->url("/online.html") << R"(", "marker": ")" << kMarker << R"(", "server": ")"
            << server->url() << R"("})";
        auto client = std::make_unique<CountingClient>();
        http = client.get();
        openMenu(std::move(client), [](MoreGamesChecker& c) {
            for (HttpOptions* o : {&c.probeOptions, &c.listOptions, &c.iconOptions}) {
                o->connectTimeoutSeconds = 1;
                o->totalTimeoutSeconds = 1.5f;
            }
        });
    }

    bool settled() {
        const auto s = checker()->stage();
        return s == MoreGamesChecker::Stage::noInternet || s == MoreGamesChecker::Stage::done;
    }

    // Frames until the checker is through, a few milliseconds apart so that the sockets
    // move on. Every 20 frames the music switch is tapped: it must have turned in the
    // frame after the release, download in flight or not.
    void runTapping() {
        for (int frame = 0; frame < 1500 && !settled(); ++frame) {
            if (frame % 20 == 0) {
                const bool waiting = http->pending() > 0;
                const int before = store.getInt("Music");
                ASSERT_TRUE(tapObject("MusicButton"));
                ASSERT_NE(store.getInt("Music"), before) << "the tap in frame " << frame << " went unanswered";
                if (waiting && http->pending() > 0) ++tapsWhileWaiting;
            }
            frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(4));
        }
        ASSERT_TRUE(settled()) << "the check never ended";
        EXPECT_EQ(http->blocking, 0) << "no request may hold the frames";
    }

    RawImage* iconOf(const std::string& entry) {
        return entries()->findChild(entry)->child(0)->child(0)->getComponent<RawImage>();
    }
    std::shared_ptr<Sprite> placeholder() { return checker()->defImage->texture; }
};

TEST_F(ServerMenu, AListOfThreeShowsTwoEntriesAndTheSecondOpensTheThirdGame) {
    server->route("/online.html", {200, "<!doctype html><p>little-diver-online</p>"});
    server->route("/more_games/more.php",
                  {200, "[" + game(3, "/icons/3.png", "https://store.test/three", "Balık") + "," +
                            game(20, "/icons/20.png", "https://store.test/us") + "," +
                            game(8, "/icons/8.png", "https://store.test/eight", "Şirin") + "]"});
    server->route("/icons/3.png", {200, pngClaiming(128, 128)});
    server->route("/icons/8.png", {200, pngClaiming(256, 256)});
    open();
    runTapping();
    ASSERT_TRUE(buttonShown());
    EXPECT_EQ(entryNames(), (std::vector<std::string>{"0", "2"}));
    EXPECT_NE(iconOf("0")->texture, placeholder());
    EXPECT_NE(iconOf("2")->texture, placeholder());
    const std::vector<std::string> asked = {"/online.html", "/more_games/more.php", "/icons/3.png", "/icons/8.png"};
    EXPECT_EQ(server->paths(), asked);

    ASSERT_TRUE(passGate());
    ASSERT_TRUE(pressEntry("2"));
    EXPECT_EQ(opened, std::vector<std::string>{"https://store.test/eight"});
    EXPECT_EQ(log.back(), R"(Game Link ANDROID: "https://store.test/eight")");
}

TEST_F(ServerMenu, TheProbeDecidesWhetherTheButtonShows) {
    struct Case {
        const char* name;
        LoopbackServer::Route probe;
        bool shown;
    } cases[] = {
        {"a page under 80 characters with the marker", {200, "little-diver-online"}, true},
        {"status 299", {299, "little-diver-online"}, false},
        {"a page without the marker", {200, "<html>Welcome to the hotel Wi-Fi</html>"}, false},
        {"no such page", {404, "little-diver-online"}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server->route("/online.html", c.probe);
        open();
        runTapping();
        EXPECT_EQ(buttonShown(), c.shown);
        EXPECT_EQ(checker()->stage(), c.shown ? MoreGamesChecker::Stage::done : MoreGamesChecker::Stage::noInternet);
    }
}

TEST_F(ServerMenu, AMissingListLeavesNoEntries) {
    server->route("/online.html", {200, kMarker});
    open();
    runTapping();
    EXPECT_TRUE(buttonShown());
    EXPECT_TRUE(entryNames().empty());
    EXPECT_EQ(server->paths().back(), "/more_games/more.php") << "answered by the server's 404";
}

// A server that means harm, or is broken: whichever answer it botches, the menu goes on
// answering taps, the check ends, and nothing is opened.
TEST_F(ServerMenu, AHostileServerNeitherHoldsTheMenuNorOpensAnything) {
    const std::string fifty(std::size_t{50} << 20, 'x');
    struct Case {
        const char* name;
        std::string path; // the route that misbehaves
        LoopbackServer::Route route;
        bool shown;        // the more-games button
        int entries;       // entries made
        bool stillWaiting; // the tap happened while the bad answer was on its way
    };
    const std::string list = "/more_games/more.php";
    const Case cases[] = {
        {"a probe that never answers", "/online.html", {.neverAnswer = true}, false, 0, true},
        {"a probe that drips a byte a second", "/online.html", {200, kMarker, "", false, false, 1000}, false, 0, true},
        {"a list that never answers", list, {.neverAnswer = true}, true, 0, true},
        {"a list that drips a byte a second", list, {200, "[]", "", false, false, 1000}, true, 0, true},
        {"a list of 50 MB", list, {200, fifty}, true, 0, false},
        {"a list of 50 MB without a length", list, {200, fifty, "", false, true}, true, 0, false},
        {"a list that is no JSON", list, {200, "[{\"id\":\"3\",\"name\":"}, true, 0, false},
        {"a list of the wrong shape", list, {200, R"({"id":"3","name":"a","icon":"b","android":"c"})"}, true, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server = std::make_unique<LoopbackServer>();
        server->route("/online.html", {200, kMarker});
        server->route(list, {200, "[]"});
        server->route(c.path, c.route);
        tapsWhileWaiting = 0;
        open();
        runTapping();
        EXPECT_EQ(buttonShown(), c.shown);
        EXPECT_EQ(static_cast<int>(entryNames().size()), c.entries);
        if (c.stillWaiting) {
            EXPECT_GT(tapsWhileWaiting, 0) << "taps were answered while the answer was awaited";
        }
        if (c.shown) {
            ASSERT_TRUE(passGate());
            EXPECT_TRUE(tapObject("CloseGames"));
        }
        EXPECT_TRUE(opened.empty());
    }
}

TEST_F(ServerMenu, HostileLinksAndIconsLeaveEntriesThatOpenNothingAndKeepThePlaceholder) {
    server->route("/online.html", {200, kMarker});
    server->route("/more_games/more.php",
                  {200, "[" + game(1, "/icons/corrupt.png", "javascript:alert(document.cookie)") + "," +
                            game(2, "/icons/huge.png", "file:///etc/passwd") + "," +
                            game(3, "/icons/silent.png", "https://store.test/3") + "," +
                            game(4, "/icons/good.png", "https://store.test/4") + "]"});
    server->route("/icons/corrupt.png", {200, "\x89PNG\r\n\x1A\n" + std::string(300, '\x5A')});
    server->route("/icons/huge.png", {200, pngClaiming(20000, 20000)});
    server->route("/icons/silent.png", {.neverAnswer = true});
    server->route("/icons/good.png", {200, pngClaiming(300, 300)});
    open();
    runTapping();
    ASSERT_EQ(entryNames(), (std::vector<std::string>{"0", "1", "2", "3"}));
    EXPECT_EQ(iconOf("0")->texture, placeholder());
    EXPECT_EQ(iconOf("1")->texture, placeholder());
    EXPECT_EQ(iconOf("2")->texture, placeholder());
    EXPECT_NE(iconOf("3")->texture, placeholder()) << "the icon after one that never came still comes";
    ASSERT_TRUE(passGate());
    ASSERT_TRUE(pressEntry("0"));
    ASSERT_TRUE(pressEntry("1"));
    EXPECT_TRUE(opened.empty());
    ASSERT_TRUE(pressEntry("3"));
    EXPECT_EQ(opened, std::vector<std::string>{"https://store.test/4"});
}

} // namespace
} // namespace ld::test
