// The internet check's reading of the probe page, and the settings that say where the
// probe and the list are: defaults, the file in the data folder, the environment, and
// values that must not be taken.
#include "common/TempDir.h"
#include "core/Log.h"
#include "moregames/InternetProbe.h"
#include "moregames/MoreGamesSettings.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace ld {
namespace {

using namespace std::string_literals;

// Checks two readers: one turns an HTTP answer into the fixed-length text that is searched for the
// marker, the other builds the settings from defaults, then a file, then the environment. The
// probe cases build their answers by hand, so no request is made. The settings cases share a
// fixture with a temporary data folder, cleared variables and a log collector, because the result
// of a load depends on all the sources at once.
HttpResponse answer(int status, std::string body) {
    HttpResponse r;
    r.status = status;
    r.body = std::move(body);
    return r;
}

// A page text as the check reads it: the characters, then NULs up to 80 characters.
std::string padded(const std::string& text) {
    // Counts characters by skipping UTF-8 continuation bytes (10xxxxxx), so "ı" adds one though it
    // takes two bytes. The text must not exceed 80 characters: the subtraction is unsigned and
    // would wrap to a huge length.
    std::size_t characters = 0;
    for (unsigned char b : text) characters += (b & 0xC0) != 0x80;
    return text + std::string(kProbeCharacters - characters, '\0');
}

TEST(InternetProbe, ReadsEightyCharactersOfASuccessfulAnswer) {
    const std::string marker = "little-diver-online";
    // The page is compared as well as the verdict, so a cut in the wrong place shows even where
    // the marker is missing anyway. With 70 spaces before it, 10 letters of the marker fit and the
    // search fails; 79 x's and "ı" make 80 characters in 81 bytes.
    struct Case {
        const char* name;
        HttpResponse response;
        std::string page;
        bool online;
    } cases[] = {
        {"a short page with the marker", answer(200, "<p>little-diver-online</p>"),
         padded("<p>little-diver-online</p>"), true},
        {"the last status that counts", answer(298, marker), padded(marker), true},
        {"299 does not count", answer(299, marker), "", false},
        {"nor does 199", answer(199, marker), "", false},
        {"nor a missing page", answer(404, marker), "", false},
        {"a page without the marker (a captive portal)", answer(200, "<html>Sign in to the Wi-Fi</html>"),
         padded("<html>Sign in to the Wi-Fi</html>"), false},
        {"a marker past the first 80 characters", answer(200, std::string(70, ' ') + marker),
         std::string(70, ' ') + marker.substr(0, 10), false},
        {"characters, not bytes", answer(200, std::string(79, 'x') + "ışık"), std::string(79, 'x') + "ı", false},
        {"an empty page", answer(204, ""), padded(""), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string page = probePageText(c.response);
        EXPECT_EQ(page, c.page);
        EXPECT_EQ(probeShowsMarker(page, marker), c.online);
    }
    // A failed connection gives a text of no length at all, unlike the empty 204 page above, which
    // still gives 80 NULs.
    HttpResponse offline;
    offline.error = HttpError::connect;
    EXPECT_EQ(probePageText(offline), "");
}

class MoreGamesSettingsTest : public ::testing::Test {
protected:
    test::TempDir data;
    std::vector<std::string> log;
    // Variables set in the developer's shell would override the file and the defaults, so they are
    // removed before a load is tested.
    void SetUp() override {
        for (const char* v : {"LITTLEDIVER_PROBE_URL", "LITTLEDIVER_PROBE_MARKER", "LITTLEDIVER_MOREGAMES_SERVER"})
            ::unsetenv(v);
        logging::setStderr(false);
        logging::setSink([this](const std::string& l) { log.push_back(l); });
    }
    // SetUp runs again to drop the variables a test has set, but it also installs the sink again.
    // The sink must therefore be cleared after it: the lambda holds this fixture, which is about
    // to be destroyed.
    void TearDown() override {
        SetUp();
        logging::setSink(nullptr);
        logging::setStderr(true);
    }
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // next load. An earlier file is overwritten.
    void writeFile(const std::string& text) { std::ofstream(data.file(kMoreGamesSettingsFile)) << text; }
};

TEST_F(MoreGamesSettingsTest, TheFileAndThenTheEnvironmentReplaceTheDefaults) {
    const MoreGamesSettings defaults;
    EXPECT_EQ(MoreGamesSettings::load(data.path()).listUrl(), defaults.server + "/more_games/more.php");

    // The marker is left out to show that a missing key keeps its default, and "other" that an
    // unknown key does no harm.
    writeFile(R"({"probe": "http://127.0.0.1:9/probe.html", "server": "http://127.0.0.1:9", "other": 1})");
    MoreGamesSettings s = MoreGamesSettings::load(data.path());
    EXPECT_EQ(s.probeUrl, "http://127.0.0.1:9/probe.html");
    EXPECT_EQ(s.probeMarker, defaults.probeMarker);
    EXPECT_EQ(s.listUrl(), "http://127.0.0.1:9/more_games/more.php");

    ::setenv("LITTLEDIVER_MOREGAMES_SERVER", "https://staging.example:8443", 1);
    ::setenv("LITTLEDIVER_PROBE_MARKER", "genuine", 1);
    ::setenv("LITTLEDIVER_PROBE_URL", "", 1); // set but empty: not set
    // The server now comes from the environment although the file names one too, while the empty
    // probe variable lets the file's address through.
    s = MoreGamesSettings::load(data.path());
    EXPECT_EQ(s.listUrl(), "https://staging.example:8443/more_games/more.php");
    EXPECT_EQ(s.probeMarker, "genuine");
    EXPECT_EQ(s.probeUrl, "http://127.0.0.1:9/probe.html");
    // Neither the unknown key nor the empty variable counts as a mistake worth a log line.
    EXPECT_TRUE(log.empty());
}

TEST_F(MoreGamesSettingsTest, UnusableValuesAreIgnoredWithALogLine) {
    const MoreGamesSettings defaults;
    // An empty file text means that no file is written. A server with a path is refused because
    // listUrl() appends its own, and a marker of 81 characters cannot fit in a page text of 80.
    struct Case {
        const char* name;
        std::string file;
        bool logs;
    } cases[] = {
        {"no file at all", "", false},
        {"not JSON", "probe = here", true},
        {"not an object", R"(["http://127.0.0.1:9"])", true},
        {"a value that is not a string", R"({"server": 8080})", true},
        {"a probe that is a file", R"({"probe": "file:///etc/passwd"})", true},
        {"a probe run by the browser", R"j({"probe": "javascript:alert(1)"})j", true},
        {"a server with a path", R"({"server": "http://127.0.0.1:9/more_games"})", true},
        {"a server with a query", R"({"server": "http://127.0.0.1:9?x=1"})", true},
        {"a server without a scheme", R"({"server": "127.0.0.1:9"})", true},
        {"a marker that could never be seen", R"({"marker": ")" + std::string(81, 'm') + R"("})", true},
        {"a file too large to be settings", R"({"probe": ")" + std::string(70000, 'p') + R"("})", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        // The folder is shared by the cases, so the file of the one before must go, or a case
        // without a file would read it.
        std::remove(data.file(kMoreGamesSettingsFile).c_str());
        if (!c.file.empty()) writeFile(c.file);
        const MoreGamesSettings s = MoreGamesSettings::load(data.path());
        EXPECT_EQ(s.probeUrl, defaults.probeUrl);
        EXPECT_EQ(s.probeMarker, defaults.probeMarker);
        EXPECT_EQ(s.server, defaults.server);
        // Asks whether anything was logged, not how many lines.
        EXPECT_EQ(!log.empty(), c.logs);
        for (const auto& l : log) EXPECT_EQ(l.find("passwd"), std::string::npos) << "a refused value is not repeated";
    }
}

} // namespace
} // namespace ld
