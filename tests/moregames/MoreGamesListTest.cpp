// Reading the list the server sends: the games that are shown and the ones left out,
// lists that are broken or of the wrong shape, and the bounds that keep a hostile list
// from costing more than a well-made one.
#include "moregames/MoreGamesList.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ld {
namespace {

// Feeds bodies of text straight to the list reader, with no engine or network, and compares what
// comes back. Well-formed elements come from game(), which repeats the id in both links and
// escapes their slashes. The tests tell three outcomes apart: a broken body gives nothing at all,
// a bad element is skipped while the rest counts, and an id that is no number ends the reading but
// keeps what came before. The last tests cover deep nesting, long lists and the number parser.
std::string game(const std::string& id, const std::string& name = "Game") {
    return R"({"id":")" + id + R"(","name":")" + name + R"(","icon":"https:\/\/icons.example\/)" + id +
           R"(.png","android":"https:\/\/store.example\/)" + id + R"("})";
}

// A position is the place in the list as sent, not in games, so a game left out shows as a gap.
std::vector<int> positions(const MoreGamesList& l) {
    std::vector<int> out;
    for (const auto& g : l.games) out.push_back(g.position);
    return out;
}

TEST(MoreGamesList, ShowsEveryGameButItsOwnNamedByItsPlaceInTheList) {
    const MoreGamesList l = readMoreGamesList("[" + game("5") + "," + game("20") + "," + game("9") + "]");
    ASSERT_TRUE(l.readable);
    // The length and the ids cover the whole list, own game included; only games leaves it out.
    EXPECT_EQ(l.length, 3u);
    EXPECT_EQ(l.ids, (std::vector<int>{5, 20, 9}));
    EXPECT_EQ(positions(l), (std::vector<int>{0, 2}));
    // gameAt() takes a position, not an index: games holds two elements here, yet 2 finds the
    // second of them and 1 finds nothing.
    ASSERT_NE(l.gameAt(2), nullptr);
    EXPECT_EQ(l.gameAt(2)->id, 9);
    EXPECT_EQ(l.gameAt(2)->icon, "https://icons.example/9.png") << "the escaped slashes are unescaped";
    EXPECT_EQ(l.gameAt(2)->android, "https://store.example/9");
    EXPECT_EQ(l.gameAt(1), nullptr) << "the game's own entry is not there to be opened";
    EXPECT_FALSE(l.stoppedAtBadId);
}

TEST(MoreGamesList, KeepsTheGoodElementsAndSkipsOrStopsAtTheBadOnes) {
    struct Case {
        const char* name;
        std::string body;
        // Skipped elements still take up a place: in [7, game] the game is at position 1.
        std::vector<int> shown;
        // An id is recorded even if another member then rules the game out, so a missing link
        // gives {3, 4} with only position 1 shown. An element without a string as its id adds
        // nothing here.
        std::vector<int> ids;
        // True only for an id that is a string but no int, such as x7 or 2147483648, one more than
        // an int holds. The game after it is never reached.
        bool stopped;
    } cases[] = {
        {"an empty array", "[]", {}, {}, false},
        {"an element that is not an object", "[7," + game("3") + "]", {1}, {3}, false},
        {"an element of the wrong shape", "[[\"3\"]," + game("4") + "]", {1}, {4}, false},
        {"an id that is a number, not a string",
         R"([{"id":3,"name":"a","icon":"i","android":"a"},)" + game("4") + "]",
         {1},
         {4},
         false},
        {"a missing link", R"([{"id":"3","name":"a","icon":"i"},)" + game("4") + "]", {1}, {3, 4}, false},
        {"a title that is an object",
         R"([{"id":"3","name":{"tr":"a"},"icon":"i","android":"a"},)" + game("4") + "]",
         {1},
         {3, 4},
         false},
        {"a member longer than any address",
         "[" + game("3", std::string(kMaxMemberBytes + 1, 'x')) + "]",
         {},
         {3},
         false},
        {"an id that is no number ends the list",
         "[" + game("3") + "," + game("x7") + "," + game("4") + "]",
         {0},
         {3},
         true},
        {"an id past the range of int", "[" + game("3") + "," + game("2147483648") + "]", {0}, {3}, true},
        {"ids with spaces and signs",
         "[" + game(" 3 ") + "," + game("+4") + "," + game("-5") + "]",
         {0, 1, 2},
         {3, 4, -5},
         false},
        {"a repeated member counts last",
         R"([{"id":"3","id":"4","name":"a","icon":"i","android":"a"}])",
         {0},
         {4},
         false},
        {"deeper values are skipped",
         R"([{"id":"3","extra":[[{"id":"9"}]],"name":"a","icon":"i","android":"a"}])",
         {0},
         {3},
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const MoreGamesList l = readMoreGamesList(c.body);
        EXPECT_TRUE(l.readable);
        EXPECT_EQ(positions(l), c.shown);
        EXPECT_EQ(l.ids, c.ids);
        EXPECT_EQ(l.stoppedAtBadId, c.stopped);
    }
}

TEST(MoreGamesList, ABrokenOrWronglyShapedBodyGivesNoGamesAtAll) {
    const std::string good = game("3");
    // Several cases hold a good game, to show that nothing is kept from a body that fails as a
    // whole. An empty body is unreadable too, unlike the empty array in the test above.
    const std::string cases[] = {
        "",
        "not json",
        R"({"games":[)" + good + "]}",
        good,
        "\"[]\"",
        "[" + good + ",", // cut short: nothing of it counts, not even the first game
        "[" + good + "] trailing",
        R"([{"id":"3","name":"say \"hi\"","icon":"i","android":"a"}])", // unescaping breaks the quotes
        R"([{"id":"3","name":"\u0000","icon":"i","android":"a"}])",     // a raw control character
        "[\"\xFF\"]",                                                   // broken UTF-8
        std::string(200000, '[') + std::string(199999, ']'),            // deep, and cut short
    };
    for (const auto& body : cases) {
        // Only the start of the body goes into the trace, as the longest is nearly 400,000
        // characters.
        SCOPED_TRACE(body.substr(0, 60));
        const MoreGamesList l = readMoreGamesList(body);
        EXPECT_FALSE(l.readable);
        EXPECT_TRUE(l.games.empty());
        EXPECT_TRUE(l.ids.empty());
        EXPECT_EQ(l.length, 0u);
    }
}

TEST(MoreGamesList, DeepNestingCostsNoStack) {
    // A reader that called itself for each level could run out of stack here and end the whole
    // test program. The outer array holds one element, hence the length of 1, and that element is
    // an array, so it gives no game.
    const MoreGamesList l = readMoreGamesList(std::string(200000, '[') + std::string(200000, ']'));
    EXPECT_TRUE(l.readable);
    EXPECT_EQ(l.length, 1u);
    EXPECT_TRUE(l.games.empty());
}

TEST(MoreGamesList, LooksAtTheFirstElementsOnly) {
    std::string body = "[";
    for (int i = 0; i < 1000; ++i) body += (i ? "," : "") + game(std::to_string(i));
    body += "]";
    // The own id is 20 and the limit is 64 elements. Ids 0 to 63 are read, and without 20 they
    // leave 63 games, the last at position 63. The length still counts all 1000.
    const MoreGamesList l = readMoreGamesList(body, {20, 64});
    EXPECT_EQ(l.length, 1000u);
    EXPECT_EQ(l.ids.size(), 64u);
    EXPECT_EQ(l.games.size(), 63u) << "the game's own id is among them";
    EXPECT_EQ(l.games.back().position, 63);
}

TEST(MoreGamesList, ParsesDecimalNumbersOnly) {
    // Blanks around the number and a single sign are accepted, up to the largest int.
    const std::pair<const char*, int> numbers[] = {{"0", 0},    {"20", 20}, {" 7\t", 7},
                                                   {"+12", 12}, {"-3", -3}, {"2147483647", 2147483647}};
    for (const auto& [text, value] : numbers) EXPECT_EQ(parseDecimal(text), value) << '"' << text << '"';
    // One past the largest int is refused, not wrapped or clamped, and so is a digit outside
    // ASCII. The result is empty instead of 0, since 0 is a valid number.
    const char* others[] = {"", " ", "+", "+-1", "1.5", "0x10", "1e3", "12a", "2147483648", "٣"};
    for (const char* text : others) EXPECT_EQ(parseDecimal(text), std::nullopt) << '"' << text << '"';
}

} // namespace
} // namespace ld
