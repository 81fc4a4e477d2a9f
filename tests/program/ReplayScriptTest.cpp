/*
 * Parses replay scripts from text and checks the commands they give, the line number in each
 * error, and that lines written by replayLine parse back to equal commands. Times may repeat but
 * never go down, and one bad line refuses the whole script.
 */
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
    // Coordinates are held as floats, whose largest value is about 3.4e38. Both 1e39 and -3.5e38
    // are ordinary doubles that would turn infinite when narrowed, so the range has to be checked
    // before that.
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
        // rfind with position 0 can match only at the start, so the message must begin with the
        // line number.
        EXPECT_EQ(err.rfind(c.expect, 0), 0u) << err;
    }
}

// These commands take no words after their name, so "suspend now" and "back 3 4" are refused
// rather than having the extra words dropped.
TEST(ReplayScript, ReadsTheSystemsCommands) {
    std::string err;
    auto s = parseReplayScript("at 1 down 5 5\nat 1 cancel\nat 2 suspend\nat 3 resume\nat 4 back\n", err);
    ASSERT_TRUE(s) << err;
    ASSERT_EQ(s->size(), 5u);
    EXPECT_EQ((*s)[1].kind, ReplayCommand::Kind::cancel);
    EXPECT_EQ((*s)[2].kind, ReplayCommand::Kind::suspend);
    EXPECT_EQ((*s)[3].kind, ReplayCommand::Kind::resume);
    EXPECT_EQ((*s)[4].kind, ReplayCommand::Kind::back);
    EXPECT_FALSE(parseReplayScript("at 1 suspend now\n", err));
    EXPECT_EQ(err, "line 1: suspend takes nothing more");
    s = parseReplayScript("at 4 back\n", err);
    ASSERT_TRUE(s) << err;
    EXPECT_EQ((*s)[0].kind, ReplayCommand::Kind::back);
    EXPECT_FALSE(parseReplayScript("at 1 back 3 4\n", err));
}

TEST(ReplayScript, AWrittenLineReadsBackBitForBit) {
    // A run's clock is a sum of frame times that rarely prints short; a line that read back
    // a hair later than it was written would fire a frame late and the replay would drift.
    double clock = 0;
    // Added up step by step as a run does, because the rounding differs from a single division and
    // leaves a value with a long decimal form.
    for (int i = 0; i < 1000; ++i) clock += 1.0 / 60.0;
    using K = ReplayCommand::Kind;
    // Listed in rising time order, or the parser would refuse the text. 0.1 + 0.2 is slightly more
    // than 0.3 as a double and needs 17 significant digits to come back unchanged; floats need up
    // to 9. The very small values may be written with an exponent, which must parse as well.
    const std::vector<ReplayCommand> commands = {
        {1e-7, K::move, 0.0f, 1365.99988f},
        {0.1 + 0.2, K::down, 1.0f / 3.0f, 767.999939f},
        {clock, K::tap, 583.200928f, 440.342621f},
        {clock, K::cancel},
        {clock, K::suspend},
        {clock, K::resume},
        {clock, K::back},
        {clock, K::tapObject, 0, 0, "Scroll View"},
        {123456.78901234567, K::up, 12345.6789f, 0.000123456789f},
    };
    std::string text;
    for (const ReplayCommand& c : commands) text += replayLine(c) + "\n";
    std::string err;
    auto back = parseReplayScript(text, err);
    ASSERT_TRUE(back) << err << "\n" << text;
    ASSERT_EQ(back->size(), commands.size());
    for (size_t i = 0; i < commands.size(); ++i) {
        SCOPED_TRACE(text);
        // Exact comparison on purpose: a tolerance would let through the tiny shift this test is
        // about. Commands without a position or name must come back with the same defaults.
        EXPECT_EQ((*back)[i].time, commands[i].time);
        EXPECT_EQ((*back)[i].kind, commands[i].kind);
        EXPECT_EQ((*back)[i].x, commands[i].x);
        EXPECT_EQ((*back)[i].y, commands[i].y);
        EXPECT_EQ((*back)[i].objectName, commands[i].objectName);
    }
}

} // namespace
