// Corner placement: the exact centres on a known view, the two elements handled by name,
// placement again when the screen changes size, and every corner element of every screen
// in its own corner on common phone and tablet shapes.
#include "ShellFixture.h"

#include "core/Scene.h"
#include "core/UIImage.h"
#include "core/UIRectSize.h"
#include "shell/SetUIForScreen.h"

namespace ld::test {
namespace {

using Corner = SetUIForScreen::Position;

// A view whose top-right corner is at (8.88, 5): orthographic size 5 on a 1776 x 1000 screen.
struct CornerBench : ::testing::Test {
    Engine engine{EngineConfig{1776, 1000, 1, "."}};
    std::function<void(Scene&)> content;

    void build() {
        engine.registerScene("Bench", [this](Scene& s) {
            GameObject* cam = s.createObject("Main Camera");
            cam->tag = "MainCamera";
            cam->setPosition({0, 0, -10});
            cam->addComponent<Camera>()->orthographicSize = 5;
            content(s);
        });
        engine.loadSceneNow("Bench");
    }
    static GameObject* element(Scene& s, const std::string& name, GameObject* parent, Corner corner, Vec2 size = {200, 100}) {
        GameObject* o = s.createObject(name, parent);
        o->addComponent<Image>();
        o->addComponent<RectSize>(size.x, size.y);
        auto* place = o->addComponent<SetUIForScreen>();
        place->setPosition = corner;
        place->distanceX = 0.5f;
        place->distanceY = 0.25f;
        return o;
    }
};

TEST_F(CornerBench, EachCornerPutsTheElementInsideAtItsMargins) {
    struct Case {
        Corner corner;
        Vec2 centre;
    };
    const Case cases[] = {
        {Corner::upLeft, {-7.38f, 4.25f}},
        {Corner::downLeft, {-7.38f, -4.25f}},
        {Corner::upRight, {7.38f, 4.25f}},
        {Corner::downRight, {7.38f, -4.25f}},
    };
    GameObject* els[4] = {};
    content = [&](Scene& s) {
        GameObject* parent = s.createObject("Holder");
        parent->setPosition({3, 2, 7}); // where the parent is does not matter
        for (int i = 0; i < 4; ++i) els[i] = element(s, "E" + std::to_string(i), parent, cases[i].corner);
    };
    build();
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const Vec3 p = els[i]->position();
        EXPECT_NEAR(p.x, cases[i].centre.x, 1e-4f);
        EXPECT_NEAR(p.y, cases[i].centre.y, 1e-4f);
        EXPECT_FLOAT_EQ(p.z, 0);
    }
}

TEST_F(CornerBench, AnUnknownCornerLeavesTheElementWhereItIs) {
    GameObject* e = nullptr;
    content = [&](Scene& s) {
        e = element(s, "E", nullptr, Corner::upLeft);
    };
    build();
    e->setPosition({1, 2, 3});
    e->getComponent<SetUIForScreen>()->setImage(static_cast<Corner>(7));
    EXPECT_EQ(e->position(), (Vec3{1, 2, 3}));
}

// The canvas itself is kept over the camera, so only its child can be put in a corner.
TEST_F(CornerBench, AquaCanvasMovesItsFirstChildInEveryCorner) {
    struct Case {
        Corner corner;
        Vec2 centre;
    };
    const Case cases[] = {
        {Corner::upLeft, {-7.38f, 4.25f}},
        {Corner::downLeft, {-7.38f, -4.25f}},
        {Corner::upRight, {7.38f, 4.25f}},
        {Corner::downRight, {7.38f, -4.25f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.corner));
        GameObject* aqua = nullptr;
        GameObject* button = nullptr;
        content = [&](Scene& s) {
            aqua = s.createObject("AquaCanvas");
            aqua->setPosition({1, 1, 0});
            button = s.createObject("AquaButton", aqua);
            button->addComponent<Image>();
            button->addComponent<RectSize>(200.0f, 100.0f);
            auto* place = aqua->addComponent<SetUIForScreen>();
            place->setPosition = c.corner;
            place->distanceX = 0.5f;
            place->distanceY = 0.25f;
        };
        build();
        EXPECT_EQ(aqua->position(), (Vec3{1, 1, 0}));
        EXPECT_NEAR(button->position().x, c.centre.x, 1e-4f);
        EXPECT_NEAR(button->position().y, c.centre.y, 1e-4f);
    }
}

TEST_F(CornerBench, CoinPanelHandsItsSecondChildToItsParentOnlyInTheTopRightCorner) {
    const Corner corners[] = {Corner::upRight, Corner::upLeft, Corner::downRight};
    GameObject* holders[3] = {};
    GameObject* panels[3] = {};
    GameObject* seconds[3] = {};
    content = [&](Scene& s) {
        for (int i = 0; i < 3; ++i) {
            holders[i] = s.createObject("Holder");
            panels[i] = element(s, "CoinPanel", holders[i], corners[i]);
            s.createObject("Icon", panels[i]);
            seconds[i] = s.createObject("Label", panels[i]);
            seconds[i]->setLocalPosition({-1, 0, 0});
        }
    };
    build();
    EXPECT_EQ(seconds[0]->parent(), holders[0]);
    EXPECT_NEAR(seconds[0]->position().x, panels[0]->position().x - 1, 1e-4f) << "same place on screen";
    EXPECT_NEAR(seconds[0]->position().y, panels[0]->position().y, 1e-4f);
    EXPECT_EQ(panels[0]->children().size(), 1u);
    for (int i = 1; i < 3; ++i) EXPECT_EQ(seconds[i]->parent(), panels[i]) << i;
}

TEST_F(CornerBench, ATurnedScreenPlacesTheElementAgainAtOnce) {
    GameObject* e = nullptr;
    content = [&](Scene& s) { e = element(s, "E", nullptr, Corner::upRight); };
    build();
    engine.setScreenSize(1000, 1776); // the view's top-right corner is now at (2.815, 5)
    EXPECT_NEAR(e->position().x, 1000.0f / 1776 * 5 - 1 - 0.5f, 1e-4f);
    EXPECT_NEAR(e->position().y, 4.25f, 1e-4f);
}

TEST_F(CornerBench, APlacementAwayFromTheOriginIsMeasuredFromTheCamera) {
    GameObject* e = nullptr;
    content = [&](Scene& s) { e = element(s, "E", nullptr, Corner::downLeft); };
    build();
    engine.mainCamera()->gameObject().setPosition({-4, -20, -10});
    e->getComponent<SetUIForScreen>()->setImage(Corner::downLeft);
    EXPECT_NEAR(e->position().x, -4 - 7.38f, 1e-4f);
    EXPECT_NEAR(e->position().y, -20 - 4.25f, 1e-4f);
}

TEST_F(CornerBench, CoinPanelHandsItsSecondChildOverOnceAndTakesItAlong) {
    GameObject* holder = nullptr;
    GameObject* panel = nullptr;
    GameObject* children[3] = {};
    content = [&](Scene& s) {
        holder = s.createObject("Holder");
        panel = element(s, "CoinPanel", holder, Corner::upRight);
        for (int i = 0; i < 3; ++i) children[i] = s.createObject("Child" + std::to_string(i), panel);
        children[1]->setLocalPosition({-1, 0, 0});
    };
    build();
    ASSERT_EQ(children[1]->parent(), holder);
    engine.setScreenSize(1000, 1776);
    EXPECT_EQ(children[2]->parent(), panel) << "a second placement hands nothing more over";
    EXPECT_EQ(children[1]->parent(), holder);
    EXPECT_NEAR(children[1]->position().x, panel->position().x - 1, 1e-4f) << "still beside the panel";
    EXPECT_NEAR(children[1]->position().y, panel->position().y, 1e-4f);
}

// Every corner element of every screen sits in its own corner at its margins, and no two
// overlap, on a 16:9 desktop, a 4:3 tablet, a 19.5:9 phone and a 3:2 tablet; and again
// after the window is resized to other shapes (or the phone turned) while the scene runs.
struct CornerLayoutTest : ShellFixture, ::testing::WithParamInterface<std::tuple<const char*, Vec2>> {
    // Checks the corner elements that show now, for a screen of `size` pixels.
    void expectInTheirCorners(Vec2 size) {
        const float ppu = size.y / (2 * 7.68f); // screen pixels per world unit
        engine->ui().updateCanvases();           // where the next drawing puts them
        std::vector<std::pair<std::string, ScreenRect>> rects;
        engine->forEachLive([&](GameObject& o) {
            if (!o.activeInHierarchy()) return;
            auto* place = o.getComponent<SetUIForScreen>();
            if (!place) return;
            // The mini-game chest is placed while it is still hidden; it shows later.
            GameObject* moved = o.name == "AquaCanvas" ? o.child(0) : &o;
            if (!moved) return;
            auto r = engine->ui().screenRect(*moved);
            ASSERT_TRUE(r) << o.name;
            rects.emplace_back(o.name, *r);
            SCOPED_TRACE(o.name);
            // Centre from the edges, in pixels: margin plus half the image (scale aside, so a
            // pulsing element is judged by where it rests).
            const Vec2 half = uiSize(*moved) * 0.5f;
            const float fromSide = (place->distanceX + half.x / 100) * ppu;
            const float fromTopOrBottom = (place->distanceY + half.y / 100) * ppu;
            const bool left = place->setPosition == Corner::upLeft || place->setPosition == Corner::downLeft;
            const bool up = place->setPosition == Corner::upLeft || place->setPosition == Corner::upRight;
            const Vec2 c = r->center();
            EXPECT_NEAR(c.x, left ? fromSide : size.x - fromSide, 0.5f) << (left ? "left" : "right");
            EXPECT_NEAR(c.y, up ? fromTopOrBottom : size.y - fromTopOrBottom, 0.5f) << (up ? "top" : "bottom");
            EXPECT_GE(r->topLeft.x, -0.5f);
            EXPECT_GE(r->topLeft.y, -0.5f);
            EXPECT_LE(r->topLeft.x + r->size.x, size.x + 0.5f);
            EXPECT_LE(r->topLeft.y + r->size.y, size.y + 0.5f);
        });
        EXPECT_FALSE(rects.empty());
        for (size_t i = 0; i < rects.size(); ++i)
            for (size_t j = i + 1; j < rects.size(); ++j) {
                const ScreenRect& a = rects[i].second;
                const ScreenRect& b = rects[j].second;
                const bool apart = a.topLeft.x + a.size.x <= b.topLeft.x || b.topLeft.x + b.size.x <= a.topLeft.x ||
                                   a.topLeft.y + a.size.y <= b.topLeft.y || b.topLeft.y + b.size.y <= a.topLeft.y;
                EXPECT_TRUE(apart) << rects[i].first << " overlaps " << rects[j].first;
            }
    }
};

TEST_P(CornerLayoutTest, CornerElementsSitInTheirCorners) {
    const auto [sceneName, size] = GetParam();
    load(sceneName, static_cast<int>(size.x), static_cast<int>(size.y));
    expectInTheirCorners(size);
}

TEST_P(CornerLayoutTest, CornerElementsFollowAResizedScreen) {
    const auto [sceneName, size] = GetParam();
    load(sceneName, 1366, 768);
    if (GameObject* diver = engine->findWithTag("Player")) {
        // In a level, take the camera away from the origin first: down a band and left.
        diver->setPosition({-12, -15.36f, 0});
        seconds(4);
    }
    for (const Vec2 s : {Vec2{2560, 1080}, size}) {
        SCOPED_TRACE(std::to_string(static_cast<int>(s.x)) + "x" + std::to_string(static_cast<int>(s.y)));
        engine->setScreenSize(static_cast<int>(s.x), static_cast<int>(s.y));
        frames(1);
        expectInTheirCorners(s);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Screens, CornerLayoutTest,
    ::testing::Combine(::testing::Values("Menu", "CharacterChooser", "LevelChooser", "GamePlay1", "GamePlay2", "Aquarium"),
                       ::testing::Values(Vec2{1366, 768}, Vec2{1024, 768}, Vec2{2340, 1080}, Vec2{1500, 1000})),
    [](const auto& param) {
        const Vec2 s = std::get<1>(param.param);
        return std::string(std::get<0>(param.param)) + "_" + std::to_string(static_cast<int>(s.x)) + "x" +
               std::to_string(static_cast<int>(s.y));
    });

} // namespace
} // namespace ld::test
