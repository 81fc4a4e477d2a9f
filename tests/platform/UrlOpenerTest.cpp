/*
 * Checks which addresses may go to the system's opener, and how they are handed over. The fixture
 * puts a script named xdg-open first on PATH, so a call to open starts that script, which leaves
 * its arguments in a file the tests read back. The log is captured through a sink, so refusals can
 * be compared as text. PATH and the sink are process-wide, which is why both are put back after
 * each test.
 */
#include "DrawFixture.h"

#include "core/Log.h"
#include "platform/sdl/UrlOpener.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sys/stat.h>
#include <thread>

using namespace ld;
using namespace ld::test;

namespace {

TEST(UrlValidation, OnlyWebAddressesWithAHost) {
    struct Case {
        std::string url;
        bool ok;
    } cases[] = {
        {"https://play.google.com/store/apps/details?id=com.example.game", true},
        {"http://example.com", true},
        {"HTTPS://Example.com/A", true},
        {"hTtP://x", true},
        {"https://example.com/$(reboot)", true}, // handed over as one argument: harmless
        {"https://example.com/path#frag", true},
        {"", false},
        {"https://", false},
        {"http:///etc/passwd", false},
        {"https://?q=1", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"market://details?id=com.example", false},
        {"ftp://example.com", false},
        {"httpx://example.com", false},
        {"http:/example.com", false},
        {" https://example.com", false},
        {"https://exa mple.com", false},
        {"https://example.com/a b", false},
        {"https://example.com/\n--help", false},
        {"https://example.com/\t", false},
        {std::string("https://example.com/\0x", 21), false},
        {"https://example.com/\x7F", false},
        {"-https://example.com", false},
        {"https://example.com/ü", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(isOpenableUrl(c.url), c.ok);
    }
}

class UrlOpenerTest : public ::testing::Test {
protected:
    TempDir dir;
    // Copied before SetUp changes PATH. getenv may return null, which must not reach the
    // std::string constructor.
    std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
    std::vector<std::string> log;

    void SetUp() override {
        // A stand-in opener that writes down its arguments, one per line.
        const std::string script = dir.file("xdg-open");
        // The temporary stream closes at the end of this statement, so the script is complete on
        // disk before it is made executable and run.
        std::ofstream(script) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$0.args\"\n";
        ::chmod(script.c_str(), 0755);
        ::setenv("PATH", (dir.file("") + ":" + oldPath).c_str(), 1);
        logging::setSink([this](const std::string& l) { log.push_back(l); });
    }
    void TearDown() override {
        ::setenv("PATH", oldPath.c_str(), 1);
        // The sink captures this fixture, so it must be gone before the fixture is destroyed.
        logging::setSink(nullptr);
    }
    std::vector<std::string> recordedArgs() {
        std::ifstream in(dir.file("xdg-open.args"));
        std::vector<std::string> out;
        for (std::string l; std::getline(in, l);) out.push_back(l);
        return out;
    }
};

TEST_F(UrlOpenerTest, HandsTheAddressOverAsOneArgumentAndReapsTheOpener) {
    UrlOpener opener;
    const std::string marker = dir.file("shell-ran");
    // ${IFS} gives a shell its blank without putting a real space in the address, which the check
    // would refuse. If a shell ever read this text, touch would create the marker file.
    const std::string url = "https://example.com/a;b&c|d'$(touch${IFS}" + marker + ")`touch${IFS}" + marker + "`";
    ASSERT_TRUE(opener.open(url));
    EXPECT_EQ(opener.running(), 1u);
    // Waits at most 500 x 10 ms = 5 s. The arguments are read after the script has ended, as its
    // file may be incomplete until then.
    for (int i = 0; i < 500 && opener.running() > 0; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        opener.reap();
    }
    EXPECT_EQ(opener.running(), 0u);
    EXPECT_EQ(recordedArgs(), std::vector<std::string>{url});
    EXPECT_FALSE(std::filesystem::exists(marker));
    EXPECT_TRUE(log.empty());
}

TEST_F(UrlOpenerTest, RefusesOtherAddressesWithALogLine) {
    UrlOpener opener;
    EXPECT_FALSE(opener.open("file:///etc/passwd"));
    EXPECT_FALSE(opener.open("https://x/\n"));
    EXPECT_EQ(opener.running(), 0u);
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0], "openUrl refused: file:///etc/passwd");
    EXPECT_EQ(log[1], "openUrl refused: https://x/\\x0A") << "no raw control characters in the log";
    EXPECT_FALSE(std::filesystem::exists(dir.file("xdg-open.args")));
}

TEST_F(UrlOpenerTest, HeadlessChecksButNeverOpens) {
    HeadlessPlatform p(PlatformOptions{8, 8});
    EXPECT_TRUE(p.openUrl("https://example.com/game"));
    EXPECT_FALSE(p.openUrl("mailto:someone@example.com"));
    EXPECT_EQ(p.openedUrls(), std::vector<std::string>{"https://example.com/game"});
    EXPECT_FALSE(std::filesystem::exists(dir.file("xdg-open.args")));
    // The single line belongs to the refused mailto address; the accepted one logs nothing.
    EXPECT_EQ(log.size(), 1u);
}

} // namespace
