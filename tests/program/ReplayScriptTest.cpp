#include "app/ReplayScript.h"

#include <gtest/gtest.h>

using namespace ld;

namespace {

TEST(ReplayScript, ReadsCommandsAndComments) {
    std::string err;
    auto s = parseReplayScript("# a comment\n"
                               "at 0 tap 10 20\n"
                               "\n"
                               "at 0.5 down 1 2   # trailing comment\n"
                               "at 0.5 move 3.5 4\n"
                               "at 1 up 5 6\n"
                               "at 2 tap-object Scroll View\n",
                               err);
    ASSERT_TRUE(s) << err;
    ASSERT_EQ(s->size(), 5u);
    EXPECT_EQ((*s)[0].kind, ReplayCommand::Kind::tap);
    EXPECT_FLOAT_EQ((*s)[2].x, 3.5f);
    EXPECT_EQ((*s)[4].kind, ReplayCommand::Kind::tapObject);
    EXPECT_EQ((*s)[4].objectName, "Scroll View") << "names may hold spaces";
    EXPECT_EQ((*s)[4].line, 7);
}

TEST(ReplayScript, ABadLineNamesItsNumber) {
    struct Case {
        const char* text;
        const char* expect;
    };
    const Case cases[] = {
        {"at 1 tap 1 2\nat 0.5 tap 1 2\n", "line 2"}, // out of time order
        {"at x tap 1 2\n", "line 1"},                 // not a time
        {"tap 1 2\n", "line 1"},                      // no "at"
        {"at 1 jump 1 2\n", "line 1"},                // unknown command
        {"\n\nat 1 tap 1\n", "line 3"},               // missing Y
        {"at 1 tap 1 2 3\n", "line 1"},               // extra word
        {"at 1 tap-object\n", "line 1"},              // no name
        {"at -1 tap 1 2\n", "line 1"},                // negative time
        {"at 1 move a b\n", "line 1"},                // not numbers
        {"at 1 tap 1 2\nat nan tap 1 2\n", "line 2"}, // a time that never comes
        {"at inf tap 1 2\n", "line 1"},
        {"at 1 tap nan 2\n", "line 1"}, // nowhere on screen
        {"at 1 down 1 -inf\n", "line 1"},
        {"at 0 tap 1e39 0\n", "line 1"}, // a double, but no float: inf on screen
        {"at 0 move 0 -3.5e38\n", "line 1"},
    };
    for (const auto& c : cases) {
        std::string err;
        EXPECT_FALSE(parseReplayScript(c.text, err)) << c.text;
        EXPECT_EQ(err.rfind(c.expect, 0), 0u) << err;
    }
}

TEST(ReplayScript, ReadsTheSystemsCommands) {
    std::string err;
    auto s = parseReplayScript("at 1 down 5 5\nat 1 cancel\nat 2 suspend\nat 3 resume\n", err);
    ASSERT_TRUE(s) << err;
    ASSERT_EQ(s->size(), 4u);
    EXPECT_EQ((*s)[1].kind, ReplayCommand::Kind::cancel);
    EXPECT_EQ((*s)[2].kind, ReplayCommand::Kind::suspend);
    EXPECT_EQ((*s)[3].kind, ReplayCommand::Kind::resume);
    EXPECT_FALSE(parseReplayScript("at 1 suspend now\n", err));
    EXPECT_EQ(err, "line 1: suspend takes nothing more");
}

} // namespace
