#include "app/Monkey.h"
#include "core/Camera.h"
#include "core/Engine.h"
#include "core/UI.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace ld;

namespace {

// A screen of buttons: one free, one under a cover, one switched off, one that does
// nothing, one beyond the screen's edge, and a fish in the world.
struct Screen {
    Engine engine{EngineConfig{800, 600, 1, "."}};
    Screen() {
        engine.registerScene("Menu", [](Scene& s) {
            GameObject* cam = s.createObject("Main Camera");
            cam->tag = "MainCamera";
            cam->setLocalPosition({0, 0, -10});
            cam->addComponent<Camera>();
            GameObject* canvas = s.createObject("Canvas");
            canvas->addComponent<Canvas>();
            auto element = [&](const std::string& name, Vec3 at, bool button) {
                GameObject* o = Scene::createChild(*canvas, name);
                o->setLocalPosition(at);
                o->addComponent<RectSize>(200.0f, 200.0f);
                o->addComponent<Image>();
                if (button) o->addComponent<Button>();
                return o;
            };
            element("Free", {-500, 300, 0}, true);
            element("Covered", {500, 300, 0}, true);
            element("Cover", {500, 300, 0}, false); // later in tree order: on top
            element("Off", {0, 300, 0}, true)->setActive(false);
            element("Dead", {0, -300, 0}, true)->getComponent<Button>()->setInteractable(false);
            element("Beyond", {5000, 0, 0}, true);
            s.createObject("Fish")->tag = "BigFish";
        });
        engine.loadSceneNow("Menu");
        engine.frame(1.0f / 60.0f);
    }
};

TEST(Monkey, PressesOnlyWhatAFingerCouldReach) {
    Screen screen;
    std::vector<std::string> names;
    for (const Monkey::Target& t : Monkey::targets(screen.engine)) names.push_back(t.name);
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"Fish", "Free"}));
    // And where the UI itself would find the button.
    for (const Monkey::Target& t : Monkey::targets(screen.engine)) {
        if (t.name != "Free") continue;
        const auto p = screen.engine.ui().tapPoint(*screen.engine.find("Free"));
        ASSERT_TRUE(p);
        EXPECT_FLOAT_EQ(t.x, p->x);
        EXPECT_FLOAT_EQ(t.y, 600 - p->y);
    }
}

// Plays the screen for a while; the commands, and whether the pointer is held.
std::vector<ReplayCommand> play(std::uint32_t seed, int frames) {
    Screen screen;
    Monkey monkey(seed);
    std::vector<ReplayCommand> all;
    for (int f = 0; f < frames; ++f) {
        const double now = f / 60.0;
        for (const ReplayCommand& c : monkey.commandsAt(screen.engine, now)) {
            all.push_back(c);
            if (c.kind == ReplayCommand::Kind::suspend) screen.engine.suspend();
            if (c.kind == ReplayCommand::Kind::resume) screen.engine.resume();
        }
        if (!screen.engine.suspended()) screen.engine.frame(1.0f / 60.0f);
    }
    return all;
}

TEST(Monkey, OneSeedPlaysOneGame) {
    auto same = [](const std::vector<ReplayCommand>& a, const std::vector<ReplayCommand>& b) {
        return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](auto& x, auto& y) {
                   return x.time == y.time && x.kind == y.kind && x.x == y.x && x.y == y.y;
               });
    };
    const auto a = play(3, 3600), b = play(3, 3600), c = play(4, 3600);
    EXPECT_TRUE(same(a, b));
    EXPECT_FALSE(same(a, c));
}

TEST(Monkey, GesturesAreWhole) {
    // Over a long play of every kind of move: a press is released, cancelled or cut off by
    // the app leaving before the next one; moves and releases come only while pressed;
    // every suspend is followed by a resume; nothing is sent while the app is away.
    using K = ReplayCommand::Kind;
    for (std::uint32_t seed : {1u, 2u, 3u}) {
        SCOPED_TRACE(seed);
        const auto cmds = play(seed, 6 * 3600);
        bool held = false, away = false;
        std::set<K> kinds;
        double last = 0;
        for (const ReplayCommand& c : cmds) {
            kinds.insert(c.kind);
            EXPECT_GE(c.time, last);
            last = c.time;
            if (away) {
                EXPECT_EQ(c.kind, K::resume) << "at " << c.time;
                away = false;
                continue;
            }
            switch (c.kind) {
            case K::down:
                EXPECT_FALSE(held) << "at " << c.time;
                held = true;
                break;
            case K::move: EXPECT_TRUE(held) << "at " << c.time; break;
            case K::up:
            case K::cancel:
                EXPECT_TRUE(held) << "at " << c.time;
                held = false;
                break;
            case K::tap: EXPECT_FALSE(held) << "at " << c.time; break;
            case K::suspend:
                away = true;
                held = false;
                break;
            case K::resume: ADD_FAILURE() << "a resume without a suspend at " << c.time; break;
            default: break;
            }
            if (c.kind != K::back && c.kind != K::suspend && c.kind != K::resume && c.kind != K::cancel) {
                EXPECT_TRUE(c.x >= 0 && c.x < 800 && c.y >= 0 && c.y < 600) << c.x << "," << c.y;
            }
        }
        EXPECT_EQ(kinds, (std::set<K>{K::tap, K::down, K::move, K::up, K::cancel, K::suspend, K::resume, K::back}));
    }
}

} // namespace
