#include "core/Camera.h"
#include "core/Engine.h"
#include "core/GameObject.h"
#include "core/RenderDevice.h"
#include "core/UI.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace ld;

namespace {

using PT = PointerEvent::Type;

// A level-like screen: the main camera at (0, 0, -10) and one canvas, run headless.
// Positions given in UI pixels are relative to the centre of the view.
struct Stage {
    Engine engine;
    float W, H;

    explicit Stage(int w = 1366, int h = 768)
        : engine(EngineConfig{w, h}), W(static_cast<float>(w)), H(static_cast<float>(h)) {}

    void build(const std::function<void(Scene&, GameObject& canvas)>& fill) {
        engine.registerScene("UI", [fill](Scene& s) {
            GameObject* cam = s.createObject("Main Camera");
            cam->tag = "MainCamera";
            cam->addComponent<Camera>();
            cam->setLocalPosition({0, 0, -10});
            GameObject* canvas = s.createObject("Canvas");
            canvas->addComponent<Canvas>();
            fill(s, *canvas);
        });
        engine.loadSceneNow("UI");
    }

    // The view is 1536 UI pixels high on every screen.
    float screenPerUI() const { return H / 1536.0f; }
    Vec2 screenOf(Vec2 ui) const { return {W / 2 + ui.x * screenPerUI(), H / 2 + ui.y * screenPerUI()}; }

    void step() { engine.frame(1.0f / 60); }
    void queue(PT t, Vec2 p) { engine.queuePointerEvent({t, p.x, p.y}); }
    void down(Vec2 p) {
        queue(PT::down, p);
        step();
    }
    void moveTo(Vec2 p) {
        queue(PT::move, p);
        step();
    }
    void up(Vec2 p) {
        queue(PT::up, p);
        step();
    }
    void tap(Vec2 p) {
        queue(PT::down, p);
        queue(PT::up, p);
        step();
    }
    // A held drag from a to b in `steps` frames, released at b.
    void drag(Vec2 a, Vec2 b, int steps = 5) {
        down(a);
        for (int i = 1; i <= steps; ++i) moveTo(a + (b - a) * (static_cast<float>(i) / steps));
        up(b);
    }
};

GameObject* element(Scene& s, GameObject& parent, const std::string& name, Vec2 pos, Vec2 size,
                    bool withImage = true) {
    GameObject* o = s.createObject(name, &parent);
    o->setLocalPosition({pos.x, pos.y, 0});
    o->addComponent<RectSize>(size.x, size.y);
    if (withImage) o->addComponent<Image>();
    return o;
}

GameObject* button(Scene& s, GameObject& parent, const std::string& name, Vec2 pos, Vec2 size, int* clicks) {
    GameObject* o = element(s, parent, name, pos, size);
    o->addComponent<Button>()->addListener([clicks] { ++*clicks; });
    return o;
}

struct RecordingDevice : RenderDevice {
    std::vector<DrawQuad> quads;
    std::vector<DrawText> texts;
    std::vector<std::string> order; // "quad" / "text:<text>" in emission order
    void beginFrame(int, int, Color) override {}
    void drawQuad(const DrawQuad& q) override {
        quads.push_back(q);
        order.push_back("quad");
    }
    void drawText(const DrawText& t) override {
        texts.push_back(t);
        order.push_back("text:" + t.text);
    }
    void endFrame() override {}
};

void expectNear(Vec2 got, Vec2 want, float tol = 0.01f) {
    EXPECT_NEAR(got.x, want.x, tol);
    EXPECT_NEAR(got.y, want.y, tol);
}

// ---- clicks -----------------------------------------------------------------------

TEST(UIButtonTest, ClickNeedsPressAndReleaseOverTheSameButton) {
    const Vec2 kA{-300, 0}, kB{300, 0}, kEmpty{0, 400};
    struct Step {
        PT type;
        Vec2 ui;
        bool sameFrame = false; // queued together with the next step
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
        int clicksA, clicksB;
    } cases[] = {
        {"tap A", {{PT::down, kA}, {PT::up, kA}}, 1, 0},
        {"press A, release B", {{PT::down, kA}, {PT::move, kB}, {PT::up, kB}}, 0, 0},
        {"press A, wander to B and back", {{PT::down, kA}, {PT::move, kB}, {PT::move, kA}, {PT::up, kA}}, 1, 0},
        {"press nothing, release A", {{PT::down, kEmpty}, {PT::move, kA}, {PT::up, kA}}, 0, 0},
        {"down and up in one frame", {{PT::down, kB, true}, {PT::up, kB}}, 0, 1},
        {"two taps", {{PT::down, kA}, {PT::up, kA}, {PT::down, kA}, {PT::up, kA}}, 2, 0},
        // The release of one tap and the press of the next in one frame: both taps count.
        {"quick double tap", {{PT::down, kA}, {PT::up, kA, true}, {PT::down, kA}, {PT::up, kA}}, 2, 0},
        // A finger the system took clicks nothing, whenever the system takes it.
        {"press A, cancelled", {{PT::down, kA}, {PT::cancel, {}}, {PT::up, kA}}, 0, 0},
        {"down and cancel in one frame", {{PT::down, kA, true}, {PT::cancel, {}}, {PT::up, kA}}, 0, 0},
        {"cancelled, then a tap", {{PT::down, kA}, {PT::cancel, {}}, {PT::down, kB}, {PT::up, kB}}, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Stage st;
        int a = 0, b = 0;
        st.build([&](Scene& s, GameObject& canvas) {
            button(s, canvas, "A", kA, {200, 100}, &a);
            button(s, canvas, "B", kB, {200, 100}, &b);
        });
        for (const Step& step : c.steps) {
            st.queue(step.type, st.screenOf(step.ui));
            if (!step.sameFrame) st.step();
        }
        EXPECT_EQ(a, c.clicksA);
        EXPECT_EQ(b, c.clicksB);
    }
}

TEST(UIButtonTest, ListenersRunInOrderAndNonInteractableSwallowsTheHit) {
    Stage st;
    std::vector<int> calls;
    int under = 0;
    Button* top = nullptr;
    st.build([&](Scene& s, GameObject& canvas) {
        button(s, canvas, "Under", {0, 0}, {300, 300}, &under);
        top = element(s, canvas, "Top", {0, 0}, {100, 100})->addComponent<Button>();
        top->addListener([&] { calls.push_back(1); });
        top->addListener([&] { calls.push_back(2); });
    });
    top->setInteractable(false);
    st.tap(st.screenOf({0, 0}));
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(under, 0) << "the button beneath must not get the swallowed click";
    EXPECT_EQ(st.engine.ui().selectedObject(), nullptr);

    top->setInteractable(true);
    st.tap(st.screenOf({0, 0}));
    EXPECT_EQ(calls, (std::vector<int>{1, 2}));

    // Made non-interactable between press and release: no click.
    st.down(st.screenOf({0, 0}));
    top->setInteractable(false);
    st.up(st.screenOf({0, 0}));
    EXPECT_EQ(calls.size(), 2u);

    top->setInteractable(true);
    top->setEnabled(false); // a disabled button component hands the hit to the ancestors' (none here)
    st.tap(st.screenOf({0, 0}));
    EXPECT_EQ(calls.size(), 2u);
    EXPECT_EQ(under, 0);
}

// A press that a button takes is not the world's: Input::pointerPressedOutsideUI() is
// false for it, true for a press anywhere else, and false in a frame without a press.
TEST(UIButtonTest, APressOnAnInteractableButtonIsNotAPressOutsideTheUI) {
    const Vec2 kButton{-300, 0}, kLocked{300, 0}, kImage{0, 300}, kEmpty{0, -400};
    struct Case {
        const char* name;
        Vec2 at;
        bool outside;
    } cases[] = {
        {"on a button", kButton, false},
        {"on a button that cannot be pressed", kLocked, true},
        {"on a plain image", kImage, true},
        {"on nothing", kEmpty, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Stage st;
        int n = 0;
        st.build([&](Scene& s, GameObject& canvas) {
            button(s, canvas, "Button", kButton, {200, 100}, &n);
            button(s, canvas, "Locked", kLocked, {200, 100}, &n)->getComponent<Button>()->setInteractable(false);
            element(s, canvas, "Image", kImage, {200, 100});
        });
        st.down(st.screenOf(c.at));
        EXPECT_TRUE(Input::pointerPressed());
        EXPECT_EQ(Input::pointerPressedOutsideUI(), c.outside);
        st.up(st.screenOf(c.at));
        EXPECT_FALSE(Input::pointerPressedOutsideUI());
    }
}

TEST(UIButtonTest, TopmostElementTakesTheHit) {
    Stage st;
    int btn = 0, front = 0;
    Image* panel = nullptr;
    GameObject* label = nullptr;
    st.build([&](Scene& s, GameObject& canvas) {
        GameObject* b = button(s, canvas, "Button", {0, 0}, {200, 100}, &btn);
        // A label inside the button takes the hit for the button.
        label = s.createObject("Label", b);
        label->addComponent<RectSize>(100.f, 50.f);
        label->addComponent<Text>()->text = "Go";
        panel = element(s, canvas, "Panel", {0, 0}, {1000, 1000})->getComponent<Image>();
        panel->color.a = 0; // invisible, still blocking
        // A second canvas, earlier in the tree but sorted above the first.
        GameObject* over = s.createObject("Over");
        over->setSiblingIndex(0);
        over->addComponent<Canvas>()->sortingOrder = 5;
        button(s, *over, "Front", {400, 0}, {100, 100}, &front);
    });
    st.tap(st.screenOf({0, 0}));
    EXPECT_EQ(btn, 0);
    EXPECT_EQ(st.engine.ui().elementAt(st.screenOf({0, 0}))->name, "Panel");

    panel->raycastTarget = false;
    st.tap(st.screenOf({0, 0}));
    EXPECT_EQ(btn, 1);
    EXPECT_EQ(st.engine.ui().elementAt(st.screenOf({0, 0})), label);

    // The higher canvas wins over the panel of the lower one.
    panel->raycastTarget = true;
    st.tap(st.screenOf({400, 0}));
    EXPECT_EQ(front, 1);

    // Deactivated elements take no hits.
    panel->gameObject().setActive(false);
    st.tap(st.screenOf({0, 0}));
    EXPECT_EQ(btn, 2);
    EXPECT_EQ(st.engine.ui().elementAt(st.screenOf({0, 300})), nullptr);
}

TEST(UIButtonTest, ListenersMayDestroyTheButtonOrChangeListeners) {
    Stage st;
    std::vector<std::string> calls;
    GameObject* doomed = nullptr;
    Button* fickle = nullptr;
    st.build([&](Scene& s, GameObject& canvas) {
        doomed = element(s, canvas, "Doomed", {-300, 0}, {200, 100});
        auto* d = doomed->addComponent<Button>();
        d->addListener([&] {
            calls.push_back("destroy");
            destroy(doomed);
        });
        d->addListener([&] { calls.push_back("after destroy"); });
        fickle = element(s, canvas, "Fickle", {300, 0}, {200, 100})->addComponent<Button>();
        fickle->addListener([&] {
            calls.push_back("first");
            fickle->removeAllListeners();
            fickle->addListener([&] { calls.push_back("replacement"); });
        });
        fickle->addListener([&] { calls.push_back("second"); });
    });
    st.tap(st.screenOf({-300, 0}));
    EXPECT_EQ(calls, (std::vector<std::string>{"destroy", "after destroy"}));
    EXPECT_EQ(st.engine.find("Doomed"), nullptr);
    st.tap(st.screenOf({-300, 0})); // nothing there any more
    EXPECT_EQ(calls.size(), 2u);

    calls.clear();
    st.tap(st.screenOf({300, 0}));
    st.tap(st.screenOf({300, 0}));
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second", "replacement"}));
}

TEST(UIButtonTest, ListenerMayLoadAScene) {
    Stage st;
    st.engine.registerScene("Next", [](Scene& s) { s.createObject("NextRoot"); });
    st.build([&](Scene& s, GameObject& canvas) {
        element(s, canvas, "Go", {0, 0}, {200, 100})->addComponent<Button>()->addListener([] {
            Engine::current().loadScene("Next");
        });
    });
    st.tap(st.screenOf({0, 0}));
    EXPECT_EQ(st.engine.activeSceneName(), "Next");
    st.step();
}

// A load asked for at once while the frame walks the old scene's objects waits for the
// frame's end, wherever it is asked from; under AddressSanitizer a load on the spot is a
// use of freed objects.
TEST(UIButtonTest, LoadingAtOnceDuringAFrameWaitsForTheFrameToEnd) {
    struct Loader : Behaviour {
        LD_COMPONENT(Loader)
    public:
        int how = 0; // 1 from update, 2 from a sequence
        int laterUpdates = 0;
        void update() override {
            if (how == 1) Engine::current().loadSceneNow("Next");
            if (how == 1 || how == 2) ++laterUpdates;
            if (how == 2) {
                how = 0;
                startSequence(load());
            }
        }
        Sequence load() {
            co_await nextFrame();
            Engine::current().loadSceneNow("Next");
        }
    };
    for (int how : {0, 1, 2}) {
        SCOPED_TRACE(how);
        Stage st;
        st.engine.registerScene("Next", [](Scene& s) { s.createObject("NextRoot"); });
        st.build([&](Scene& s, GameObject& canvas) {
            element(s, canvas, "Go", {0, 0}, {200, 100})->addComponent<Button>()->addListener([] {
                Engine::current().loadSceneNow("Next");
            });
            // Behaviours after the loader in tree order still run in the loading frame.
            s.createObject("loader")->addComponent<Loader>()->how = how;
            s.createObject("after")->addComponent<Loader>();
        });
        if (how == 0) {
            st.tap(st.screenOf({0, 0}));
        } else {
            st.step();
            if (how == 2) {
                EXPECT_EQ(st.engine.activeSceneName(), "UI");
                st.step();
            }
        }
        EXPECT_EQ(st.engine.activeSceneName(), "Next");
        EXPECT_NE(st.engine.find("NextRoot"), nullptr);
        EXPECT_EQ(st.engine.find("loader"), nullptr);
        st.step();
    }
}

TEST(UIButtonTest, SelectedObjectIsTheLastPressedButton) {
    Stage st;
    int n = 0;
    GameObject *a = nullptr, *b = nullptr, *off = nullptr;
    st.build([&](Scene& s, GameObject& canvas) {
        a = button(s, canvas, "0", {-300, 0}, {200, 100}, &n);
        b = button(s, canvas, "1", {300, 0}, {200, 100}, &n);
        off = button(s, canvas, "2", {0, -300}, {200, 100}, &n);
        b->getComponent<Button>()->addListener([&] {
            // Read inside the click, as the more-games entries do.
            EXPECT_EQ(Engine::current().ui().selectedObject(), b);
        });
    });
    off->getComponent<Button>()->setInteractable(false);
    EXPECT_EQ(st.engine.ui().selectedObject(), nullptr);
    st.tap(st.screenOf({-300, 0}));
    EXPECT_EQ(st.engine.ui().selectedObject(), a);
    st.down(st.screenOf({300, 0})); // pressing is enough
    EXPECT_EQ(st.engine.ui().selectedObject(), b);
    st.up(st.screenOf({300, 0}));
    st.tap(st.screenOf({0, 500})); // empty space
    st.tap(st.screenOf({0, -300})); // not interactable
    EXPECT_EQ(st.engine.ui().selectedObject(), b);
    destroy(b);
    st.step();
    EXPECT_EQ(st.engine.ui().selectedObject(), nullptr);
}

// ---- canvas placement ---------------------------------------------------------------

// Notes where its object stands when it wakes.
class Peek : public Behaviour {
    LD_COMPONENT(Peek)
public:
    Vec3* out = nullptr;
    void awake() override { *out = gameObject().position(); }
};

TEST(UICanvasTest, CanvasFollowsTheCameraAndLaysOutInUIPixels) {
    const struct {
        int w, h;
    } screens[] = {{1366, 768}, {1024, 768}, {2732, 1536}};
    for (auto sz : screens) {
        SCOPED_TRACE(std::to_string(sz.w) + "x" + std::to_string(sz.h));
        Stage st(sz.w, sz.h);
        GameObject *canvas = nullptr, *el = nullptr, *child = nullptr, *cam = nullptr;
        Vec3 seenInAwake{};
        st.build([&](Scene& s, GameObject& c) {
            canvas = &c;
            cam = st.engine.activeScene()->roots()[0].get();
            cam->setLocalPosition({3, -2, -10});
            el = element(s, c, "El", {100, -50}, {200, 100});
            child = element(s, *el, "Child", {50, 0}, {40, 40});
            child->setLocalScale({2, 2, 1});
            child->addComponent<Peek>()->out = &seenInAwake;
        });
        // Placed when it woke, before its children.
        expectNear(seenInAwake.xy(), {3 + 1.5f, -2 - 0.5f});
        EXPECT_EQ(canvas->localScale(), (Vec3{0.01f, 0.01f, 0.01f}));
        EXPECT_FLOAT_EQ(canvas->position().z, 0);
        expectNear(el->position().xy(), {4, -2.5f}, 1e-4f);
        EXPECT_NEAR(el->position().z, 0, 1e-5);

        st.step();
        const float k = st.H / 15.36f; // screen pixels per world unit
        auto rect = st.engine.ui().screenRect(*child);
        ASSERT_TRUE(rect);
        // Child: world centre (3 + 1.5, -2 - 0.5), 0.8 x 0.8 world units; the camera sits at (3, -2).
        expectNear(rect->size, {0.8f * k, 0.8f * k});
        expectNear(rect->center(), {st.W / 2 + 1.5f * k, st.H / 2 + 0.5f * k});
        auto tap = st.engine.ui().tapPoint(*child);
        ASSERT_TRUE(tap);
        EXPECT_EQ(st.engine.ui().elementAt(*tap), child);
        // Just past the child's right edge (screen pixels, y up) lies its parent.
        EXPECT_EQ(st.engine.ui().elementAt({rect->topLeft.x + rect->size.x + 1, tap->y}), el);
        EXPECT_EQ(st.engine.ui().elementAt({rect->topLeft.x + rect->size.x - 1, tap->y}), child);

        // The camera moves; the canvas and its elements move with it.
        cam->setLocalPosition({-5, 1, -10});
        st.step();
        expectNear(el->position().xy(), {-4, 0.5f}, 1e-4f);
        EXPECT_EQ(st.engine.ui().elementAt(st.screenOf({100, -50})), el);
        // An element placed by world position lands at that world position.
        el->setPosition({-4.5f, 1.5f, 0});
        st.step();
        expectNear(el->position().xy(), {-4.5f, 1.5f}, 1e-4f);
        expectNear(el->localPosition().xy(), {50, 50}, 1e-2f);
    }
}

TEST(UICanvasTest, SizeWithoutRectSizeComesFromTheSprite) {
    Stage st;
    auto sprite = std::make_shared<Sprite>();
    sprite->width = 256;
    sprite->height = 128;
    sprite->pixelsPerUnit = 200;
    GameObject *el = nullptr, *bare = nullptr;
    st.build([&](Scene& s, GameObject& canvas) {
        el = s.createObject("Sprite", &canvas);
        el->addComponent<Image>()->sprite = sprite;
        bare = s.createObject("Bare", &canvas);
        bare->addComponent<Image>();
    });
    expectNear(uiSize(*el), {128, 64});
    expectNear(uiSize(*bare), {0, 0});
    EXPECT_EQ(st.engine.ui().elementAt(st.screenOf({60, 30})), el);
    EXPECT_EQ(st.engine.ui().elementAt(st.screenOf({70, 0})), nullptr);
}

// ---- scroll view --------------------------------------------------------------------

// A 1000-pixel viewport over 3000-pixel content, with one button on the content.
struct ScrollStage : Stage {
    ScrollView* view = nullptr;
    GameObject* content = nullptr;
    std::vector<float> values;
    int clicks = 0;
    ScrollStage() {
        build([&](Scene& s, GameObject& canvas) {
            GameObject* v = element(s, canvas, "Scroll View", {0, 0}, {1000, 400});
            view = v->addComponent<ScrollView>();
            content = element(s, *v, "Content", {1000, 0}, {3000, 400}, false); // left ends together
            view->content = Ref<GameObject>(content);
            button(s, *content, "Page", {-1000, 0}, {400, 300}, &clicks);
            view->onValueChanged.addListener([this](float f) { values.push_back(f); });
        });
        step();
    }
};

TEST(UIScrollViewTest, DragMovesTheContentWithTheFinger) {
    ScrollStage st;
    EXPECT_FLOAT_EQ(st.view->horizontalNormalizedPosition(), 0);
    // 100 screen pixels at 1366 x 768 are 200 UI pixels: 200 / (3000 - 1000) = 0.1.
    st.drag(st.screenOf({300, 0}), st.screenOf({300, 0}) - Vec2{100, 0});
    EXPECT_NEAR(st.view->horizontalNormalizedPosition(), 0.1f, 1e-4f);
    ASSERT_FALSE(st.values.empty());
    EXPECT_NEAR(st.values.back(), 0.1f, 1e-4f);
    EXPECT_EQ(st.values.size(), 5u) << "one change per frame of movement";
    EXPECT_NEAR(st.content->localPosition().x, 1000 - 200, 0.05f);

    // Past the end: clamped, no elastic edge.
    st.values.clear();
    st.drag(st.screenOf({300, 0}), st.screenOf({300, 0}) + Vec2{400, 0});
    EXPECT_FLOAT_EQ(st.view->horizontalNormalizedPosition(), 0);
    EXPECT_FLOAT_EQ(st.values.back(), 0);

    // From code.
    st.values.clear();
    st.view->setHorizontalNormalizedPosition(0.66f);
    EXPECT_NEAR(st.content->localPosition().x, 1000 - 0.66f * 2000, 0.05f);
    EXPECT_EQ(st.values.size(), 1u);
    st.view->setHorizontalNormalizedPosition(0.66f); // no change, no call
    st.view->setHorizontalNormalizedPosition(7);
    EXPECT_FLOAT_EQ(st.view->horizontalNormalizedPosition(), 1);
    EXPECT_EQ(st.values.size(), 2u);

    // Moved by something else (a tween on the content): heard on the next frame.
    st.content->setPosition(st.content->position() + Vec3{5, 0, 0}); // 500 UI pixels right
    st.step();
    ASSERT_EQ(st.values.size(), 3u);
    EXPECT_NEAR(st.values.back(), 0.75f, 1e-4f);
}

TEST(UIScrollViewTest, DisabledScrollingIgnoresDrags) {
    ScrollStage st;
    st.view->scrollingEnabled = false;
    st.drag(st.screenOf({300, 0}), st.screenOf({-300, 0}));
    EXPECT_FLOAT_EQ(st.view->horizontalNormalizedPosition(), 0);
    EXPECT_TRUE(st.values.empty());
    // Turned back on in the middle of a drag: it moves by the travel from then on only.
    st.down(st.screenOf({300, 0}));
    st.moveTo(st.screenOf({200, 0}));
    st.view->scrollingEnabled = true;
    st.moveTo(st.screenOf({100, 0}));
    st.up(st.screenOf({100, 0}));
    EXPECT_NEAR(st.view->horizontalNormalizedPosition(), 100.0f / 2000, 1e-4f);
}

TEST(UIScrollViewTest, SwipeOverAButtonDoesNotClickIt) {
    ScrollStage st;
    const Vec2 onPage = st.screenOf({-100, 0});
    st.drag(onPage, onPage - Vec2{60, 0});
    EXPECT_EQ(st.clicks, 0);
    EXPECT_GT(st.view->horizontalNormalizedPosition(), 0);
    st.view->setHorizontalNormalizedPosition(0);
    // A wobble within the drag threshold is still a tap.
    st.drag(onPage, onPage + Vec2{6, 0}, 2);
    EXPECT_EQ(st.clicks, 1);
    // The page moved out of the viewport takes no hits there.
    st.view->setHorizontalNormalizedPosition(1); // the page's centre is now 2000 pixels left of the view
    st.step();
    EXPECT_EQ(st.engine.ui().elementAt(st.screenOf({-2100, 0})), nullptr);
}

TEST(UIScrollViewTest, DragStartsOnlyWhereTheScrollViewIsTopmost) {
    ScrollStage st;
    const Vec2 a = st.screenOf({300, 0}), b = a - Vec2{50, 0}; // 100 UI pixels: 0.05
    // Nothing under the pointer takes hits: a press inside the viewport still drags it.
    st.view->gameObject().getComponent<Image>()->raycastTarget = false;
    st.drag(a, b);
    EXPECT_NEAR(st.view->horizontalNormalizedPosition(), 0.05f, 1e-4f);
    // Outside the viewport nothing moves.
    st.drag(st.screenOf({300, 300}), st.screenOf({0, 300}));
    EXPECT_NEAR(st.view->horizontalNormalizedPosition(), 0.05f, 1e-4f);
    // A panel laid over the view takes the press, and the drag with it.
    GameObject* panel = st.engine.createObject("Panel", st.engine.find("Canvas"));
    panel->addComponent<RectSize>(2000.f, 2000.f);
    panel->addComponent<Image>();
    st.drag(a, b);
    EXPECT_NEAR(st.view->horizontalNormalizedPosition(), 0.05f, 1e-4f);
}

TEST(UIScrollViewTest, ValueListenerMaySetThePosition) {
    ScrollStage st;
    std::vector<float> heard;
    st.view->onValueChanged.addListener([&](float f) {
        heard.push_back(f);
        if (f > 0.5f) st.view->setHorizontalNormalizedPosition(0.5f); // a snapping listener
    });
    st.view->setHorizontalNormalizedPosition(0.9f);
    EXPECT_NEAR(st.view->horizontalNormalizedPosition(), 0.5f, 1e-4f);
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_NEAR(heard[1], 0.5f, 1e-4f);
}

// ---- layout groups ------------------------------------------------------------------

TEST(UILayoutTest, RowFollowsSiblingOrderAndGridFillsRows) {
    Stage st;
    GameObject *row = nullptr, *grid = nullptr;
    st.build([&](Scene& s, GameObject& canvas) {
        row = element(s, canvas, "Row", {0, 0}, {10, 200}, false);
        auto* g = row->addComponent<LayoutGroup>();
        g->spacing = 10;
        g->paddingLeft = 5;
        g->fitSize = true;
        g->alignment = {0, 0.5f};
        element(s, *row, "a", {}, {100, 50});
        element(s, *row, "b", {}, {200, 50});
        element(s, *row, "c", {}, {50, 50});
        grid = element(s, canvas, "Grid", {0, 0}, {340, 400}, false);
        auto* gg = grid->addComponent<LayoutGroup>();
        gg->axis = LayoutGroup::Axis::grid;
        gg->cellSize = {100, 80};
        gg->spacing = 20;
        for (int i = 0; i < 5; ++i) element(s, *grid, "cell" + std::to_string(i), {}, {1, 1});
    });
    st.step();
    // Row: 5 + 100 + 10 + 200 + 10 + 50 = 375 wide, from x = -187.5.
    EXPECT_FLOAT_EQ(row->getComponent<RectSize>()->width, 375);
    EXPECT_FLOAT_EQ(row->findChild("a")->localPosition().x, -187.5f + 5 + 50);
    EXPECT_FLOAT_EQ(row->findChild("b")->localPosition().x, -187.5f + 5 + 110 + 100);
    EXPECT_FLOAT_EQ(row->findChild("c")->localPosition().x, -187.5f + 5 + 320 + 25);
    EXPECT_FLOAT_EQ(row->findChild("a")->localPosition().y, 0);

    // Moving c to the front moves it to the first place.
    row->findChild("c")->setAsFirstSibling();
    row->findChild("b")->setActive(false);
    st.step();
    EXPECT_FLOAT_EQ(row->getComponent<RectSize>()->width, 5 + 50 + 10 + 100);
    EXPECT_FLOAT_EQ(row->findChild("c")->localPosition().x, -82.5f + 5 + 25);
    EXPECT_FLOAT_EQ(row->findChild("a")->localPosition().x, -82.5f + 5 + 60 + 50);

    // A child moved by hand stays where it was put until something changes.
    row->findChild("a")->setLocalPosition({500, 500, 0});
    st.step();
    EXPECT_FLOAT_EQ(row->findChild("a")->localPosition().x, 500);

    // Grid: 340 wide holds 3 columns of 100 with 20 between; top-left first.
    auto cell = [&](int i) { return grid->child(i)->localPosition().xy(); };
    expectNear(cell(0), {-170 + 50, 200 - 40});
    expectNear(cell(2), {-170 + 290, 200 - 40});
    expectNear(cell(3), {-170 + 50, 200 - 140});
    expectNear(uiSize(*grid->child(4)), {100, 80});
}

// ---- drawing ------------------------------------------------------------------------

TEST(UIDrawTest, EmitsQuadsAndTextsInWindowPixels) {
    Stage st; // 1366 x 768: half a screen pixel per UI pixel
    auto sprite = std::make_shared<Sprite>();
    sprite->width = 100;
    sprite->height = 100;
    GameObject *picture = nullptr, *hidden = nullptr;
    Button* dim = nullptr;
    st.build([&](Scene& s, GameObject& canvas) {
        // A second canvas before the first in the tree, sorted above it.
        GameObject* top = s.createObject("Top");
        top->setSiblingIndex(0);
        top->addComponent<Canvas>()->sortingOrder = 1;
        auto* topImage = element(s, *top, "TopImage", {0, 0}, {10, 10})->getComponent<Image>();
        topImage->color = Color::rgb(0x0000FF);

        picture = element(s, canvas, "Picture", {100, 50}, {200, 100});
        picture->getComponent<Image>()->sprite = sprite;
        picture->getComponent<Image>()->preserveAspect = true;
        GameObject* label = s.createObject("Label", picture);
        label->addComponent<RectSize>(200.f, 60.f);
        auto* text = label->addComponent<Text>();
        text->text = "3/10";
        text->fontSize = 40;
        text->alignment = DrawText::Align::left;
        hidden = element(s, canvas, "Hidden", {0, 0}, {50, 50});
        GameObject* mirrored = element(s, canvas, "Mirrored", {-200, 0}, {100, 100});
        mirrored->setLocalScale({-1, 1, 1});
        mirrored->getComponent<Image>()->color = Color::rgb(0xFF0000);
        dim = element(s, canvas, "Dim", {0, -200}, {100, 100})->addComponent<Button>();
    });
    hidden->setActive(false);
    dim->setInteractable(false);

    RecordingDevice dev;
    st.engine.frame(1.0f / 60, [&] { st.engine.ui().drawCanvases(dev); });
    EXPECT_EQ(dev.order, (std::vector<std::string>{"quad", "text:3/10", "quad", "quad", "quad"}));
    ASSERT_EQ(dev.quads.size(), 4u);

    // Picture: world (1, 0.5) .. 2 x 1 world units; the 1:1 sprite keeps only the middle 100 x 100.
    const DrawQuad& p = dev.quads[0];
    EXPECT_EQ(p.sprite, sprite.get());
    expectNear(p.corners[0], {683 + 25, 384});      // bottom-left
    expectNear(p.corners[1], {683 + 75, 384});      // bottom-right
    expectNear(p.corners[2], {683 + 75, 384 - 50}); // top-right
    expectNear(p.corners[3], {683 + 25, 384 - 50}); // top-left

    const DrawText& t = dev.texts[0];
    expectNear(t.topLeft, {683 + 50 - 50, 384 - 25 - 15});
    expectNear(t.size, {100, 30});
    EXPECT_FLOAT_EQ(t.pixelSize, 20);
    EXPECT_EQ(t.align, DrawText::Align::left);

    // Mirrored: its bottom-left corner is on the right.
    const DrawQuad& m = dev.quads[1];
    EXPECT_EQ(m.sprite, nullptr);
    EXPECT_EQ(m.color, Color::rgb(0xFF0000));
    expectNear(m.corners[0], {683 - 100 + 25, 384 + 25});
    expectNear(m.corners[1], {683 - 100 - 25, 384 + 25});

    // The non-interactable button is drawn greyed and half transparent.
    EXPECT_FLOAT_EQ(dev.quads[2].color.a, 0.5f);
    EXPECT_FLOAT_EQ(dev.quads[2].color.r, 0.78f);

    // The higher canvas comes last.
    EXPECT_EQ(dev.quads[3].color, Color::rgb(0x0000FF));

    // Fading through Tintable reaches the graphic; a fully transparent one is not drawn.
    picture->getComponent<Image>()->setAlpha(0);
    RecordingDevice again;
    st.engine.ui().drawCanvases(again);
    EXPECT_EQ(again.quads.size(), 3u);
}

TEST(UIDrawTest, NothingWithoutACamera) {
    Engine engine;
    engine.registerScene("S", [](Scene& s) {
        GameObject* c = s.createObject("Canvas");
        c->addComponent<Canvas>();
        GameObject* e = s.createObject("E", c);
        e->addComponent<RectSize>();
        e->addComponent<Image>();
        e->addComponent<Button>();
    });
    engine.loadSceneNow("S");
    RecordingDevice dev;
    engine.queuePointerEvent({PT::down, 683, 384});
    engine.queuePointerEvent({PT::up, 683, 384});
    engine.frame(1.0f / 60, [&] { engine.ui().drawCanvases(dev); });
    EXPECT_TRUE(dev.order.empty());
    EXPECT_EQ(engine.ui().elementAt({683, 384}), nullptr);
    EXPECT_FALSE(engine.ui().screenRect(*engine.find("E")));
}

} // namespace
