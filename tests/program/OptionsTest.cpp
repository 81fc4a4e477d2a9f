/*
 * Feeds command lines to parseOptions and checks both the values read and the refusals, then
 * checks how the default data folder follows the environment. A refused line must return no
 * options and leave a message in the error string.
 */
#include "app/Options.h"
#include "platform/Platform.h"

#include <gtest/gtest.h>

#include <vector>

using namespace ld;

namespace {

// Puts the program's name in front, since parseOptions takes a count and an array laid out like
// main's, where options start at index 1. The vector is taken by value, so the caller's list stays
// as it was.
std::optional<Options> parse(std::vector<const char*> args, std::string& error) {
    args.insert(args.begin(), "littlediver");
    return parseOptions(static_cast<int>(args.size()), args.data(), error);
}

TEST(Options, ReadsEveryOption) {
    std::string err;
    // clang-format off
    auto o = parse({"--data-dir", "saves/child1", "--scene", "GamePlay1", "--seed", "42", "--size", "1024x768",
                    "--headless", "--frames", "10", "--script", "s.txt", "--dump-tree", "--log", "l.txt",
                    "--log-saves", "--screenshot", "a.png", "--screenshot-at", "1.5", "b.png", "--screenshot-at",
                    "0.5", "c.png", "--language", "tr"},
                   err);
    // clang-format on
    ASSERT_TRUE(o) << err;
    EXPECT_EQ(o->dataDir, "saves/child1");
    EXPECT_EQ(*o->scene, "GamePlay1");
    EXPECT_EQ(o->seed, 42u);
    EXPECT_EQ(o->width, 1024);
    EXPECT_EQ(o->height, 768);
    EXPECT_TRUE(o->headless && o->dumpTree && o->logSaves);
    EXPECT_EQ(*o->frames, 10);
    EXPECT_EQ(o->screenshotsAt.size(), 2u);
    // Each --screenshot-at takes a time and a file, and the pairs stay in the order given: 1.5
    // comes before 0.5, so c.png is second.
    EXPECT_EQ(o->screenshotsAt[1].second, "c.png");
    EXPECT_EQ(o->language, "tr");
}

// Monkey play sets the run's length and turns the rule checks on by itself. Replaying its log as a
// script does neither, so the second line asks for both.
TEST(Options, MonkeyPlayRunsForItsTimeAndChecksTheRules) {
    std::string err;
    auto o = parse({"--headless", "--seed", "9", "--monkey", "120", "--monkey-log", "m.txt"}, err);
    ASSERT_TRUE(o) << err;
    EXPECT_EQ(*o->monkeySeconds, 120);
    EXPECT_EQ(*o->seconds, 120);
    EXPECT_EQ(o->monkeyLog, "m.txt");
    EXPECT_TRUE(o->invariants);
    o = parse({"--headless", "--script", "m.txt", "--seconds", "120", "--invariants"}, err);
    ASSERT_TRUE(o) << err;
    EXPECT_TRUE(o->invariants);
    EXPECT_FALSE(o->monkeySeconds);
}

TEST(Options, RefusesBadCommandLines) {
    // Numbers must be whole and finite: "12x" fails although it starts with digits, and "nan" and
    // "inf" fail although common number parsers accept them. Language codes are matched by case,
    // so "TR" fails where "tr" passes.
    const std::vector<std::vector<const char*>> bad = {
        {"--bogus"},
        {"--seed"},
        {"--seed", "-1"},
        {"--seed", "12x"},
        {"--size", "1024"},
        {"--size", "0x0"},
        {"--size", "axb"},
        {"--frames", "-3"},
        {"--seconds", "soon"},
        {"--seconds", "-1"},
        {"--screenshot-at", "1"},
        {"--data-dir", ""},
        {"--seconds", "nan"},
        {"--screenshot-at", "inf", "a.png"},
        {"--language"},
        {"--language", "de"},
        {"--language", "TR"},
        // One of the two would be ignored.
        {"--dump-progress", "--restore-progress", "p.json"},
        {"--restore-progress", "p.json", "--dump-progress"},
        // Monkey play repeats only headless, alone, for its own time.
        {"--monkey", "60"},
        {"--headless", "--monkey", "0"},
        {"--headless", "--monkey", "-5"},
        {"--headless", "--monkey", "60", "--script", "s.txt"},
        {"--headless", "--monkey", "60", "--seconds", "9"},
        {"--headless", "--frames", "9", "--monkey", "60"},
        {"--monkey-log", "m.txt"},
    };
    for (const auto& args : bad) {
        // Fresh for each line, so a message left by an earlier refusal can't satisfy the check
        // below.
        std::string err;
        EXPECT_FALSE(parse(args, err)) << args[0];
        EXPECT_FALSE(err.empty());
    }
}

TEST(Options, SendsAHeadlessRunToAnHttpServer) {
    std::string err;
    auto o = parse({"--headless", "--http-server", "http://127.0.0.1:8080"}, err);
    ASSERT_TRUE(o) << err;
    EXPECT_EQ(o->httpServer, "http://127.0.0.1:8080");
    // An origin only, and only for a headless run.
    const std::vector<std::vector<const char*>> bad = {
        {"--headless", "--http-server", "127.0.0.1:8080"},
        {"--headless", "--http-server", "http://127.0.0.1:8080/more_games"},
        {"--headless", "--http-server", "file:///tmp"},
        {"--headless", "--http-server"},
        {"--http-server", "http://127.0.0.1:8080"},
    };
    for (const auto& args : bad) {
        EXPECT_FALSE(parse(args, err)) << args.back();
        EXPECT_FALSE(err.empty());
    }
}

// The XDG variable wins when set. It has to be unset before the second half, or HOME would not be
// consulted; the fallback adds .local/share to it.
TEST(Options, DataDirFollowsTheXdgFolder) {
    setenv("XDG_DATA_HOME", "/srv/data", 1);
    EXPECT_EQ(defaultDataFolder(), "/srv/data/littlediver");
    unsetenv("XDG_DATA_HOME");
    setenv("HOME", "/home/kid", 1);
    EXPECT_EQ(defaultDataFolder(), "/home/kid/.local/share/littlediver");
}

} // namespace
