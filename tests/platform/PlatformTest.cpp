// The two platforms as the program uses them: stop signals, no display, and the window
// drawing what the headless frame draws.
#include "DrawFixture.h"

#include "platform/sdl/WindowPlatform.h"

#include <csignal>

using namespace ld;
using namespace ld::test;

namespace {

class EnvVar {
public:
    EnvVar(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) {
            had_ = true;
            old_ = old;
        }
        if (value) ::setenv(name, value, 1);
        else ::unsetenv(name);
    }
    ~EnvVar() {
        if (had_) ::setenv(name_, old_.c_str(), 1);
        else ::unsetenv(name_);
    }

private:
    const char* name_;
    bool had_ = false;
    std::string old_;
};

bool ourHandlerInstalled(int sig) {
    struct sigaction now {};
    sigaction(sig, nullptr, &now);
    return now.sa_handler != SIG_DFL && now.sa_handler != SIG_IGN;
}

TEST(HeadlessPlatform, StopSignalsEndTheLoopAndHandlersArePutBack) {
    for (int sig : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(sig);
        Engine engine;
        {
            auto p = createHeadlessPlatform(PlatformOptions{64, 32});
            EXPECT_TRUE(p->pumpEvents(engine));
            EXPECT_EQ(engine.screenWidth(), 64);
            EXPECT_EQ(engine.screenHeight(), 32);
            EXPECT_TRUE(ourHandlerInstalled(sig));
            std::raise(sig);
            EXPECT_FALSE(p->pumpEvents(engine));
            EXPECT_FALSE(p->pumpEvents(engine)) << "stays ended";
            EXPECT_FALSE(p->takeBackKey());
        }
        EXPECT_FALSE(ourHandlerInstalled(sig));
        // A new platform starts afresh.
        auto again = createHeadlessPlatform(PlatformOptions{8, 8});
        EXPECT_TRUE(again->pumpEvents(engine));
    }
}

TEST(HeadlessPlatform, IsSilentAndCanBeSizedOddly) {
    auto p = createHeadlessPlatform(PlatformOptions{0, -5});
    ASSERT_NE(p->renderer(), nullptr);
    EXPECT_NE(dynamic_cast<SilentAudio*>(p->createAudio().get()), nullptr);
    TempDir dir;
    EXPECT_FALSE(p->saveScreenshot(dir.file("no/such/folder/shot.png")));
}

TEST(HeadlessPlatform, KnowsNoSystemLocaleSoARunDoesNotDependOnTheMachine) {
    setenv("LC_ALL", "tr_TR.UTF-8", 1);
    EXPECT_EQ(createHeadlessPlatform(PlatformOptions{})->systemLocale(), "");
    unsetenv("LC_ALL");
}

// LC_ALL over LC_MESSAGES over LANG, an empty one counting as unset, as the C library has it.
TEST(DesktopLocale, TakesTheFirstSetOfLcAllLcMessagesAndLang) {
    struct Case {
        const char* lcAll;
        const char* lcMessages;
        const char* lang;
        const char* want;
    } cases[] = {
        {"tr_TR.UTF-8", "en_US.UTF-8", "en_GB.UTF-8", "tr_TR.UTF-8"},
        {nullptr, "tr_TR.UTF-8", "en_US.UTF-8", "tr_TR.UTF-8"},
        {"", "", "tr_TR.UTF-8", "tr_TR.UTF-8"},
        {nullptr, nullptr, "en_US.UTF-8", "en_US.UTF-8"},
        {nullptr, nullptr, nullptr, ""},
    };
    for (const Case& c : cases) {
        auto env = [&c](const char* name) -> const char* {
            const std::string n = name;
            return n == "LC_ALL" ? c.lcAll : n == "LC_MESSAGES" ? c.lcMessages : n == "LANG" ? c.lang : nullptr;
        };
        EXPECT_EQ(desktopLocale(env), c.want);
    }
}

// True when nothing could show a window here (a build machine, a container).
bool noDisplayAtAll() {
    if (std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY")) return false;
    if (std::filesystem::exists("/dev/dri")) return false;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    return !(runtime && std::filesystem::exists(std::string(runtime) + "/wayland-0"));
}

TEST(WindowPlatform, WithoutADisplayItSaysWhyInOneLine) {
    // SDL's own choice, which on a machine without a display falls back to drivers that
    // draw nowhere; and a display driver asked for by name that finds no display.
    struct Case {
        const char* name;
        const char* driver;
    } cases[] = {{"SDL's choice", nullptr}, {"x11 by name", "x11"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (!c.driver && !noDisplayAtAll()) continue;
        EnvVar display("DISPLAY", nullptr), wayland("WAYLAND_DISPLAY", nullptr), driver("SDL_VIDEODRIVER", c.driver);
        std::string error;
        auto p = createWindowPlatform(PlatformOptions{}, error);
        EXPECT_EQ(p, nullptr);
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(error.find('\n'), std::string::npos);
    }
}

// The window, on SDL's offscreen video driver (or a real display when there is one),
// against the headless frame: the same scene gives the same picture.
TEST_F(DrawFixture, WindowDrawsWhatHeadlessDraws) {
    std::unique_ptr<EnvVar> driver, renderer, framebuffer;
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
        driver = std::make_unique<EnvVar>("SDL_VIDEODRIVER", "offscreen");
        // Offscreen GL would load the system's GL libraries, which never free everything
        // (the sanitizer build reports them).
        renderer = std::make_unique<EnvVar>("SDL_RENDER_DRIVER", "software");
        framebuffer = std::make_unique<EnvVar>("SDL_FRAMEBUFFER_ACCELERATION", "0");
    }
    std::string error;
    auto window = createWindowPlatform(PlatformOptions{kW, kH}, error);
    if (!window) GTEST_SKIP() << "no window: " << error;

    GameObject* img = spriteObject("img", quadrants, {-3, 0, 0});
    img->setLocalEulerAngles({0, 0, 90});
    spriteObject("back", solid(3, 3), {4, 1, 1}, Color{0, 0, 1, 1});
    spriteObject("front", solid(2, 2), {5, 0, 0}, Color{1, 0, 0, 0.5f});

    ASSERT_TRUE(window->pumpEvents(engine));
    int w = engine.screenWidth(), h = engine.screenHeight();
    if (w != kW || h != kH) GTEST_SKIP() << "the window's drawable is " << w << "x" << h;

    drawScene(engine, *window->renderer());
    const std::string windowShot = dir.file("window.png");
    ASSERT_TRUE(window->saveScreenshot(windowShot));
    window->present();
    auto headless = shoot();
    ASSERT_TRUE(headless && headless->ok());
    Image fromWindow(windowShot);
    ASSERT_TRUE(fromWindow.ok());
    ASSERT_EQ(fromWindow.width(), kW);
    ASSERT_EQ(fromWindow.height(), kH);

    // Renderers may filter edges differently; the picture must agree away from them.
    const int points[][2] = {{60, 40}, {80, 40}, {60, 60}, {80, 60}, {143, 35}, {150, 50}, {135, 50}, {10, 10}};
    for (const auto& pt : points) {
        SCOPED_TRACE(std::to_string(pt[0]) + "," + std::to_string(pt[1]));
        EXPECT_TRUE(fromWindow.at(pt[0], pt[1]).near(headless->at(pt[0], pt[1]), 4))
            << fromWindow.at(pt[0], pt[1]) << " vs " << headless->at(pt[0], pt[1]);
    }
    long diff = 0;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            const Rgb a = fromWindow.at(x, y), b = headless->at(x, y);
            diff += std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
        }
    EXPECT_LT(diff / (kW * kH), 6) << "mean difference per pixel";
}

} // namespace
