// The more-games corner of the menu over the table client, so that every answer comes in
// a known frame: what the check, the list and the icons make of the menu, what a press
// opens and logs, and the entries the scene prepared.
#include "MenuFixture.h"

#include "core/Engine.h"
#include "core/Scene.h"
#include "core/UI.h"
#include "platform/headless/TableHttpClient.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace ld::test {
namespace {

// Runs the real menu's checker against answers held in a table, so that a test can count frames
// and know which request is out. A test first assigns prepare, then calls open(), which fills the
// table, hands the client to the engine and points the checker at the test addresses before its
// first frame. After that the test steps frames and compares the stage, the entries, the requests
// made and the log. The last test does without the fixture and builds a small scene of its own, to
// control which entries exist beforehand.
const std::string kProbe = "http://games.test/online";
const std::string kList = "http://games.test/more_games/more.php";

// PNG stores its numbers with the highest byte first: 13 becomes 00 00 00 0D. Each cast keeps only
// the low byte of the shifted value.
std::string be32(std::uint32_t v) {
    return {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8), static_cast<char>(v)};
}
// The bytes of a PNG as far as its size is concerned: the signature, a header claiming
// w x h pixels and the end (the pixels themselves are only read when drawn).
std::string pngClaiming(std::uint32_t w, std::uint32_t h) {
    std::string png = "\x89PNG\r\n\x1A\n";
    // The header's data is 13 bytes long: 4 for the width, 4 for the height and 5 more. Those 5
    // need an explicit length, because a plain C string would end at the first zero byte. The
    // checksum place after them is filled with zero.
    png += be32(13) + "IHDR" + be32(w) + be32(h) + std::string("\x08\x06\x00\x00\x00", 5) + be32(0);
    png += be32(0) + "IEND" + be32(0xAE426082);
    return png;
}

// The texts go in as they are, without escaping, so a caller that wants a quote or a backslash
// inside a value must write the escapes itself. The id is written as a JSON string, not as a
// number.
std::string game(int id, const std::string& icon, const std::string& link, const std::string& name = "Oyun") {
    return R"({"id":")" + std::to_string(id) + R"(","name":")" + name + R"(","icon":")" + icon + R"(","android":")" +
           link + R"("})";
}

struct CheckerOnTheMenu : MenuFixture {
    // Not owned: it points into the client that the engine holds once open() has moved it there.
    // Each open() sets it anew.
    TableHttpClient* table = nullptr;

    // The raw pointer is taken and the table filled before the client is moved away. The checker's
    // addresses are set in the callback, which runs after the scene is loaded and before a frame
    // is drawn; later would be too late for the first request.
    void open(const std::string& probeBody = "<p>online</p>", int probeStatus = 200,
              const std::function<void(MoreGamesChecker&)>& more = {}) {
        auto client = std::make_unique<TableHttpClient>();
        table = client.get();
        table->answer(kProbe, probeStatus, probeBody);
        prepare(*table);
        openMenu(std::move(client), [&](MoreGamesChecker& c) {
            c.probeUrl = kProbe;
            c.probeMarker = "online";
            c.listUrl = kList;
            if (more) more(c);
        });
    }
    // Must be assigned before open(), which calls it once. Left as it is, the table has no answer
    // for the list address.
    std::function<void(TableHttpClient&)> prepare = [](TableHttpClient&) {};

    // Follows the shape of an entry: its first child is the frame, whose first child is the icon.
    // The title is the entry's second child. An entry of that name must exist, as nothing is
    // checked on the way.
    RawImage* iconOf(const std::string& entry) {
        return entries()->findChild(entry)->child(0)->child(0)->getComponent<RawImage>();
    }
    std::string titleOf(const std::string& entry) {
        return entries()->findChild(entry)->child(1)->getComponent<Text>()->text;
    }
    // Tests compare this pointer with an icon's texture, so they ask whether it is the very same
    // sprite, not whether it looks alike.
    std::shared_ptr<Sprite> placeholder() { return checker()->defImage->texture; }
};

TEST_F(CheckerOnTheMenu, AListOfThreeShowsTwoAndTheSecondOpensTheThirdGamesLink) {
    prepare = [](TableHttpClient& t) {
        t.answer(kList, 200,
                 "[" + game(5, "http://icons.test/5.png", "https://store.test/five", "çizgi ışık") + "," +
                     game(20, "http://icons.test/20.png", "https://store.test/us") + "," +
                     // A quote in an address takes an escaped backslash before the JSON escape,
                     // since the whole body is unescaped first.
                     game(9, "http://icons.test/9.png", R"(https://store.test/nine?x=\\\"1\\\")", "Deniz") + "]");
        t.answer("http://icons.test/5.png", 200, pngClaiming(256, 256));
        t.answer("http://icons.test/9.png", 200, pngClaiming(512, 512));
    };
    open();
    // open() has already drawn one frame, so this is the third: the list has been read and the
    // first icon is still being fetched.
    frames(2);
    EXPECT_TRUE(buttonShown());
    EXPECT_EQ(checker()->stage(), MoreGamesChecker::Stage::loadingIcons);
    ASSERT_EQ(entryNames(), (std::vector<std::string>{"0", "2"}));
    // Capitals follow Turkish: a dotted i becomes İ and a dotless ı becomes I. Plain ASCII
    // capitals would lose the difference.
    EXPECT_EQ(titleOf("0"), "ÇİZGİ IŞIK");
    EXPECT_EQ(titleOf("2"), "DENİZ");
    EXPECT_EQ(iconOf("0")->texture, placeholder()) << "the placeholder until the icon is there";
    EXPECT_EQ(iconOf("2")->texture, placeholder());
    EXPECT_EQ(table->pending(), 1) << "one icon at a time";
    frames(3);
    EXPECT_EQ(checker()->stage(), MoreGamesChecker::Stage::done);
    ASSERT_NE(iconOf("0")->texture, placeholder());
    EXPECT_EQ(iconOf("0")->texture->width, 256);
    EXPECT_EQ(iconOf("2")->texture->width, 512);
    const std::vector<std::string> asked = {kProbe, kList, "http://icons.test/5.png", "http://icons.test/9.png"};
    EXPECT_EQ(table->requests(), asked) << "the list once, then the icons of the games shown";
    // The length comes first, then every id in list order. The 20 is logged although that game
    // gets no entry.
    EXPECT_EQ(log, (std::vector<std::string>{"3", "5", "20", "9"}));

    log.clear();
    ASSERT_TRUE(passGate());
    ASSERT_TRUE(pressEntry("2"));
    // The quotes pass two stages: \\\" in the body becomes \" when the whole body is unescaped,
    // and then " when the JSON is read.
    EXPECT_EQ(opened, std::vector<std::string>{R"(https://store.test/nine?x="1")"});
    ASSERT_GE(log.size(), 2u);
    // Only the last two lines are compared, so whatever else was logged on the way to the press
    // does not matter. The link is logged in quotes, with its inner quotes escaped.
    EXPECT_EQ(std::vector<std::string>(log.end() - 2, log.end()),
              (std::vector<std::string>{"2", R"(Game Link ANDROID: "https://store.test/nine?x=\"1\"")"}));
}

TEST_F(CheckerOnTheMenu, TheButtonShowsOnlyForAGenuineProbePage) {
    // The marker has 6 characters and must end within the first 80: after 74 dots it ends at 80
    // and counts, after 75 it ends at 81 and does not. A status of 203 passes while 299 is
    // refused.
    struct Case {
        const char* name;
        int status;
        std::string body;
        bool shown;
    } cases[] = {
        {"a short page with the marker", 200, "online", true},
        {"the marker within the first 80 characters", 203, std::string(74, '.') + "online" + std::string(500, '.'),
         true},
        {"status 299", 299, "online", false},
        {"a page without the marker", 200, "<html>Please sign in</html>", false},
        {"the marker too late", 200, std::string(75, '.') + "online", false},
        {"a redirect not followed", 302, "online", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        open(c.body, c.status);
        EXPECT_FALSE(buttonShown()) << "hidden while the check runs";
        frames(3);
        EXPECT_EQ(buttonShown(), c.shown);
        EXPECT_EQ(checker()->stage(), c.shown ? MoreGamesChecker::Stage::done : MoreGamesChecker::Stage::noInternet);
        // A passed probe is followed by one request for the list. The table has no answer for it
        // here, and the check still ends as done.
        EXPECT_EQ(table->requests().size(), c.shown ? 2u : 1u) << "no list without the internet";
    }
    // No network at all.
    auto offline = std::make_unique<TableHttpClient>();
    // This goes past open(), so table is not set for this client and must not be read below. The
    // probe address has no answer, which stands for a missing network.
    openMenu(std::move(offline), [](MoreGamesChecker& c) { c.probeUrl = kProbe; });
    frames(3);
    EXPECT_FALSE(buttonShown());
}

TEST_F(CheckerOnTheMenu, AListThatCannotBeHadLeavesNoEntriesAndTheButtonShown) {
    // The 404 carries a well-formed list, which shows that the status alone rules it out. The
    // large body is one byte over 1 MiB.
    struct Case {
        const char* name;
        int status;
        std::string body;
        HttpError error;
    } cases[] = {
        {"a missing list", 404, "[" + game(3, "http://icons.test/3.png", "https://store.test/3") + "]",
         HttpError::none},
        {"an empty list", 200, "[]", HttpError::none},
        {"not JSON", 200, "<html>oops</html>", HttpError::none},
        {"JSON of the wrong shape", 200, R"({"games":[]})", HttpError::none},
        {"a list too large", 200, std::string((std::size_t{1} << 20) + 1, ' '), HttpError::none},
        {"a list that timed out", 0, "", HttpError::timeout},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Captures the case by reference, which holds because open() calls it within the same turn
        // of the loop.
        prepare = [&](TableHttpClient& t) {
            if (c.error != HttpError::none)
                t.fail(kList, c.error);
            else
                t.answer(kList, c.status, c.body);
        };
        open();
        frames(3);
        EXPECT_TRUE(buttonShown());
        EXPECT_TRUE(entryNames().empty());
        EXPECT_EQ(checker()->stage(), MoreGamesChecker::Stage::done);
        EXPECT_EQ(table->requests().size(), 2u) << "no icons";
        EXPECT_TRUE(log.empty()) << "not even a length";
        // The check above does not stop the test, so lines left by one case would otherwise fail
        // the next one too.
        log.clear();
    }
}

TEST_F(CheckerOnTheMenu, AnIdThatIsNoNumberEndsTheListAndNoIconsCome) {
    prepare = [](TableHttpClient& t) {
        t.answer(kList, 200,
                 "[" + game(4, "http://icons.test/4.png", "https://store.test/4") + R"(,{"id":"four","name":"x"},)" +
                     game(6, "http://icons.test/6.png", "https://store.test/6") + "]");
    };
    open();
    frames(4);
    EXPECT_EQ(entryNames(), std::vector<std::string>{"0"});
    // The probe and the list only: even the entry made before the bad id gets no icon request. The
    // log shows the full length 3, but only the id read before the stop.
    EXPECT_EQ(table->requests().size(), 2u);
    EXPECT_EQ(log, (std::vector<std::string>{"3", "4"}));
}

TEST_F(CheckerOnTheMenu, AnIconThatCannotBeDrawnLeavesThePlaceholderAndTheNextOneStillComes) {
    // Each of the first five icons fails in its own way: no image, far too large, one pixel too
    // wide, a 404 with a drawable body, and an error of the client. The sixth has sides of exactly
    // 1024 and is accepted, so the limit lies between 1024 and 1025.
    prepare = [](TableHttpClient& t) {
        std::string body = "[";
        for (int i = 0; i < 6; ++i)
            body += (i ? "," : "") + game(i + 1, "http://icons.test/" + std::to_string(i) + ".png",
                                          "https://store.test/" + std::to_string(i));
        t.answer(kList, 200, body + "]");
        t.answer("http://icons.test/0.png", 200, "<html>not an image</html>");
        t.answer("http://icons.test/1.png", 200, pngClaiming(20000, 20000));
        t.answer("http://icons.test/2.png", 200, pngClaiming(1025, 64));
        t.answer("http://icons.test/3.png", 404, pngClaiming(64, 64));
        t.fail("http://icons.test/4.png", HttpError::tooLarge);
        t.answer("http://icons.test/5.png", 200, pngClaiming(1024, 1024));
    };
    open();
    frames(10);
    EXPECT_EQ(checker()->stage(), MoreGamesChecker::Stage::done);
    for (const char* e : {"0", "1", "2", "3", "4"}) EXPECT_EQ(iconOf(e)->texture, placeholder()) << e;
    EXPECT_NE(iconOf("5")->texture, placeholder());
    // The probe, the list and six icons, each asked for once: a failed icon is not tried again.
    EXPECT_EQ(table->requests().size(), 8u);
}

TEST_F(CheckerOnTheMenu, OnlyHttpLinksAreOpenedAndAPressOnAnythingElseOpensNothing) {
    prepare = [](TableHttpClient& t) {
        t.answer(kList, 200,
                 "[" + game(1, "http://icons.test/1.png", "javascript:alert(1)") + "," +
                     game(2, "http://icons.test/2.png", "file:///etc/passwd") + "," +
                     game(3, "http://icons.test/3.png", "intent://store#Intent;end") + "," +
                     game(4, "http://icons.test/4.png", "https://store.test/4 --new-window") + "]");
    };
    open();
    frames(8);
    ASSERT_EQ(entryNames(), (std::vector<std::string>{"0", "1", "2", "3"}));
    ASSERT_TRUE(passGate());
    // The fourth link has an accepted scheme but contains a space. Its entry lies on the second
    // page, so pressEntry turns the page first.
    for (const char* e : {"0", "1", "2", "3"}) ASSERT_TRUE(pressEntry(e));
    EXPECT_TRUE(opened.empty());

    // A selected object that is no entry of the list: nothing, and no crash.
    engine->ui().setSelectedObject(find("PlayButton"));
    checker()->OpenLink();
    GameObject* entry = entries()->child(0);
    // A name that is a number but no position in the list, unlike PlayButton, which is no number
    // at all.
    entry->name = "7";
    engine->ui().setSelectedObject(entry);
    checker()->OpenLink();
    engine->ui().setSelectedObject(nullptr);
    checker()->OpenLink();
    EXPECT_TRUE(opened.empty());
}

TEST_F(CheckerOnTheMenu, ALongListShowsAPageOfThreeAtATime) {
    prepare = [](TableHttpClient& t) {
        std::string body = "[";
        for (int i = 0; i < 7; ++i)
            body += (i ? "," : "") + game(i + 1, "http://icons.test/i.png", "https://store.test/" + std::to_string(i));
        t.answer(kList, 200, body + "]");
    };
    open();
    frames(12);
    ASSERT_TRUE(passGate());
    // All seven entries exist from the start and paging only switches them on and off. An entry
    // counts as active only while the panel above it is, so this is asked after passGate().
    auto shown = [&] {
        std::vector<std::string> names;
        for (const auto& e : entries()->children())
            if (e->activeInHierarchy()) names.push_back(e->name);
        return names;
    };
    EXPECT_EQ(shown(), (std::vector<std::string>{"0", "1", "2"}));
    EXPECT_FALSE(find("PreviousGames"));
    ASSERT_TRUE(tapObject("NextGames"));
    EXPECT_EQ(shown(), (std::vector<std::string>{"3", "4", "5"}));
    ASSERT_TRUE(tapObject("NextGames"));
    EXPECT_EQ(shown(), std::vector<std::string>{"6"});
    EXPECT_FALSE(find("NextGames")) << "no page after the last";
    ASSERT_TRUE(tapObject("PreviousGames"));
    EXPECT_EQ(shown(), (std::vector<std::string>{"3", "4", "5"}));
}

// A screen of its own whose scene prepared two entries: they are used first, renamed
// after their games, and a third is made from the template.
TEST(MoreGamesCheckerPrepared, FillsThePreparedEntriesFirstThenMakesNewOnes) {
    Engine engine(EngineConfig{1366, 768, 1, "."});
    auto client = std::make_unique<TableHttpClient>();
    client->answer(kProbe, 200, "online");
    client->answer(kList, 200,
                   "[" + game(20, "i", "https://s.test/0") + "," + game(1, "i", "https://s.test/1") + "," +
                       game(2, "i", "https://s.test/2") + "," + game(3, "i", "https://s.test/3") + "]");
    engine.setHttpClient(std::move(client));
    // Set by the scene builder below, which runs inside loadSceneNow(); until then it is null.
    MoreGamesChecker* checker = nullptr;
    engine.registerScene("Screen", [&](Scene& s) {
        // Template and prepared entries get the same shape as those of the menu, since icon and
        // title are reached by child position.
        auto entry = [&](GameObject& e) {
            e.addComponent<Button>();
            Scene::createChild(*Scene::createChild(e, "Frame"), "Icon")->addComponent<RawImage>();
            Scene::createChild(e, "Title")->addComponent<Text>();
        };
        GameObject* prefab = s.createTemplate("Entry");
        entry(*prefab);
        GameObject* panel = s.createObject("Panel");
        checker = s.createObject("More")->addComponent<MoreGamesChecker>();
        for (const char* name : {"EntryA", "EntryB"}) {
            GameObject* e = Scene::createChild(*panel, name);
            entry(*e);
            // Prepared entries start switched off, so the check for activeSelf() below proves that
            // the checker turned the first one on.
            e->setActive(false);
            checker->uiObjects.emplace_back(e);
        }
        checker->uiPrefab = Ref<GameObject>(prefab);
        checker->uiPanel = Ref<GameObject>(panel);
        checker->probeUrl = kProbe;
        checker->probeMarker = "online";
        checker->listUrl = kList;
    });
    logging::setStderr(false);
    engine.loadSceneNow("Screen");
    for (int i = 0; i < 4; ++i) engine.frame(1 / 60.f);
    logging::setStderr(true);
    GameObject* panel = engine.find("Panel");
    // Four games less the one with id 20 leave positions 1, 2 and 3. EntryA becomes "1", EntryB
    // becomes "2", and "3" is made from the template.
    ASSERT_EQ(panel->childCount(), 3);
    EXPECT_EQ(panel->child(0)->name, "1");
    EXPECT_EQ(panel->child(1)->name, "2");
    EXPECT_EQ(panel->child(2)->name, "3");
    EXPECT_TRUE(panel->child(0)->activeSelf());
    ASSERT_EQ(checker->uiObjects.size(), 3u);
    // A new entry must be in both places, under the panel and in uiObjects, and be the same
    // object.
    EXPECT_EQ(checker->uiObjects[2].get(), panel->child(2));
    EXPECT_EQ(panel->child(2)->child(1)->getComponent<Text>()->text, "OYUN");
}

} // namespace
} // namespace ld::test
