// Art loaded ahead: which images a scene shows as it starts, found without starting it,
// and how they are made while the scene before still shows.
#include "core/ArtNearView.h"
#include "core/ArtPreloader.h"
#include "core/Behaviour.h"
#include "core/Camera.h"
#include "core/Engine.h"
#include "core/GameObject.h"
#include "core/RenderDevice.h"
#include "core/SceneDrawer.h"
#include "core/Sprite.h"
#include "core/UICanvas.h"
#include "core/UIImage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

using namespace ld;

namespace {

int gWoken = 0;

class Wakes : public Behaviour {
    LD_COMPONENT(Wakes)
public:
    void awake() override { ++gWoken; }
};

std::shared_ptr<Sprite> image(const std::string& name) {
    auto s = std::make_shared<Sprite>();
    s->name = name;
    s->file = "/art/" + name + ".png";
    s->width = 200;
    s->height = 100;
    return s;
}

// Records what the drawer and the preloader ask of a device.
struct RecordingDevice : RenderDevice {
    std::map<std::string, int> made; // sprite name: prepare(make) calls
    int scenesBegun = 0;
    int expectedTold = 0; // nextSceneExpected calls, with made.size() at the first
    size_t madeWhenTold = 0;
    std::chrono::milliseconds makeTakes{0};
    void beginFrame(int, int, Color) override {}
    void drawQuad(const DrawQuad&) override {}
    void drawText(const DrawText&) override {}
    void endFrame() override {}
    bool prepare(const Sprite& s, bool make) override {
        if (make) {
            ++made[s.name];
            std::this_thread::sleep_for(makeTakes);
        }
        return made.count(s.name) > 0;
    }
    void beginScene() override { ++scenesBegun; }
    // Made in steps: each picture takes stepsToMake calls.
    int stepsToMake = 1;
    std::map<std::string, int> steps;
    std::vector<std::string> givenBack;
    bool prepareInSteps(const Sprite& s, double) override { return ++steps[s.name] >= stepsToMake; }
    void giveBack(const Sprite& s) override { givenBack.push_back(s.name); }
    void nextSceneExpected() override {
        if (expectedTold++ == 0) madeWhenTold = made.size();
    }
};

struct ArtPreloaderTest : ::testing::Test {
    Engine engine;
    std::shared_ptr<Sprite> near = image("near"), far = image("far"), hidden = image("hidden"), ui = image("ui"),
                            spawned = image("spawned");
    void SetUp() override {
        gWoken = 0;
        engine.registerScene("Here", [](Scene& s) {
            s.createObject("Main Camera")->addComponent<Camera>();
            s.roots()[0]->tag = "MainCamera";
        });
        engine.registerScene("Next", [this](Scene& s) {
            GameObject* cam = s.createObject("Main Camera");
            cam->tag = "MainCamera";
            cam->setLocalPosition({0, 0, -10});
            cam->addComponent<Camera>();
            GameObject* a = s.createObject("near");
            a->setLocalPosition({3, 2, 0});
            a->addComponent<SpriteRenderer>()->sprite = near;
            a->addComponent<Wakes>();
            s.createObject("again", a)->addComponent<SpriteRenderer>()->sprite = near;
            GameObject* b = s.createObject("far");
            b->setLocalPosition({0, -60, 0});
            b->addComponent<SpriteRenderer>()->sprite = far;
            GameObject* c = s.createObject("hidden");
            c->addComponent<SpriteRenderer>()->sprite = hidden;
            c->setActive(false);
            GameObject* canvas = s.createObject("Canvas");
            canvas->addComponent<Canvas>();
            GameObject* el = s.createObject("button", canvas);
            el->setLocalPosition({0, -6000, 0}); // UI pixels: where the canvas puts it later
            el->addComponent<Image>()->sprite = ui;
            GameObject* t = s.createTemplate("fish");
            t->addComponent<SpriteRenderer>()->sprite = spawned;
            engine.random().range(0, 100); // the scene's build draws a random number
        });
        engine.loadSceneNow("Here");
    }
    void frame(RenderDevice& device) {
        engine.frame(1.0f / 60, [&] { drawScene(engine, device); });
    }
};

std::vector<std::string> namesOf(const std::vector<std::shared_ptr<Sprite>>& art) {
    std::vector<std::string> out;
    for (auto& s : art) out.push_back(s->name);
    return out;
}

TEST_F(ArtPreloaderTest, AScenesArtIsWhatItsActiveObjectsShowNearItsCameraFoundWithoutStartingIt) {
    Random before = engine.random();
    const auto art = engine.artOfScene("Next");
    // Each once; the canvas's elements wherever they sit; nothing inactive, far off or in
    // a template.
    EXPECT_EQ(namesOf(art), (std::vector<std::string>{"near", "ui"}));
    EXPECT_EQ(gWoken, 0);
    EXPECT_EQ(engine.activeSceneName(), "Here");
    EXPECT_EQ(engine.find("near"), nullptr);
    EXPECT_EQ(engine.random().range(0, 1 << 30), before.range(0, 1 << 30));
    EXPECT_TRUE(engine.artOfScene("Nowhere").empty());
}

TEST_F(ArtPreloaderTest, TheNextScenesArtIsMadeOnceWhileTheSceneBeforeShowsAndItsSceneBeginsOnce) {
    RecordingDevice device;
    frame(device);
    EXPECT_EQ(device.scenesBegun, 1);
    engine.art().expect(engine, "Next");
    EXPECT_EQ(engine.art().left(), 2u);
    for (int i = 0; i < ArtPreloader::kSettleFrames; ++i) frame(device);
    EXPECT_TRUE(device.made.empty()); // the loading screen settles first
    // The device hears of the next scene once, before anything is made for it, so it
    // can give back what the loading screen hides first.
    EXPECT_EQ(device.expectedTold, 1);
    EXPECT_EQ(device.madeWhenTold, 0u);
    for (int i = 0; i < 5; ++i) frame(device);
    EXPECT_EQ(engine.art().left(), 0u);
    EXPECT_EQ(device.made, (std::map<std::string, int>{{"near", 1}, {"ui", 1}}));

    engine.loadScene("Next");
    frame(device);
    frame(device);
    EXPECT_EQ(device.scenesBegun, 2);
    EXPECT_EQ(engine.art().expected(), "");
    EXPECT_EQ(device.made, (std::map<std::string, int>{{"near", 1}, {"ui", 1}}));
}

TEST_F(ArtPreloaderTest, SlowImagesAreSpreadOverFramesOneAFrameAtLeast) {
    RecordingDevice device;
    device.makeTakes = std::chrono::milliseconds(static_cast<int>(ArtPreloader::kFrameBudget * 1000) + 4);
    engine.art().expect(engine, "Next");
    for (int i = 0; i <= ArtPreloader::kSettleFrames; ++i) frame(device);
    EXPECT_EQ(engine.art().left(), 1u);
    frame(device);
    EXPECT_EQ(engine.art().left(), 0u);
}

TEST_F(ArtPreloaderTest, MakingAllAtOnceLeavesNothingForTheFrames) {
    RecordingDevice device;
    engine.art().expect(engine, "Next");
    engine.art().finish(device);
    EXPECT_EQ(engine.art().left(), 0u);
    frame(device);
    EXPECT_EQ(device.made.size(), 2u);
}

// What the scene showing wants soon is made a part at a time after its frames, never
// while the next scene's art is being made; a new scene forgets it.
TEST_F(ArtPreloaderTest, WantedArtIsMadeInStepsAfterTheFramesOfTheSceneShowing) {
    RecordingDevice device;
    device.stepsToMake = 3;
    frame(device);
    engine.art().want(far);
    engine.art().want(far); // once is enough
    EXPECT_EQ(engine.art().wanted(), 1u);
    frame(device);
    frame(device);
    EXPECT_EQ(device.steps["far"], 2);
    EXPECT_EQ(engine.art().wanted(), 1u);
    frame(device);
    EXPECT_EQ(engine.art().wanted(), 0u);
    frame(device);
    EXPECT_EQ(device.steps["far"], 3);

    engine.art().want(hidden);
    engine.art().expect(engine, "Next");
    for (int i = 0; i < 4; ++i) frame(device);
    EXPECT_EQ(device.steps.count("hidden"), 0u) << "the next scene's art comes first";
    engine.loadScene("Next");
    for (int i = 0; i < 4; ++i) frame(device);
    EXPECT_EQ(device.steps.count("hidden"), 0u) << "what the scene before wanted is forgotten";
    EXPECT_EQ(engine.art().wanted(), 0u);
}

TEST_F(ArtPreloaderTest, TheLastWordOnAPictureHoldsWantedOrGivenBack) {
    RecordingDevice device;
    frame(device);
    engine.art().want(far);
    engine.art().giveBack(far);
    engine.art().giveBack(near);
    engine.art().want(near);
    frame(device);
    EXPECT_EQ(device.givenBack, std::vector<std::string>{"far"});
    EXPECT_EQ(device.steps.count("far"), 0u);
    EXPECT_EQ(device.steps["near"], 1);
}

// A picture loaded only where the first view shows it: one just out of that view, or only
// touching its edge, is left for the scene to ask for.
TEST_F(ArtPreloaderTest, APictureNotLoadedAheadIsTakenOnlyWhereTheFirstViewShowsIt) {
    struct Case {
        const char* name;
        float x; // of a 2 x 1 unit picture's centre; the view reaches x = 5 * 1366 / 768
        bool taken;
    } cases[] = {
        {"inside the view", 6, true},
        {"half out", 8.89f, true},
        {"touching the edge", 9.894f, false},
        {"beyond, within the half-view loaded around it", 11, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        engine.registerScene("Late", [&](Scene& s) {
            GameObject* cam = s.createObject("Main Camera");
            cam->tag = "MainCamera";
            cam->setLocalPosition({0, 0, -10});
            cam->addComponent<Camera>()->orthographicSize = 5;
            GameObject* o = s.createObject("late");
            o->setLocalPosition({c.x, 0, 0});
            auto* r = o->addComponent<SpriteRenderer>();
            r->sprite = far;
            r->loadAhead = false;
        });
        EXPECT_EQ(engine.artOfScene("Late").size(), c.taken ? 1u : 0u);
    }
}

// A large picture held while the camera's view shows it or closes in on it.
struct ArtNearViewTest : ArtPreloaderTest {
    RecordingDevice device;
    GameObject* cam = nullptr;
    ArtNearView* band = nullptr;
    ArtNearView* beside = nullptr;
    void SetUp() override {
        ArtPreloaderTest::SetUp();
        engine.registerScene("Bands", [this](Scene& s) {
            cam = s.createObject("Main Camera");
            cam->tag = "MainCamera";
            cam->setLocalPosition({0, 0, -10});
            cam->addComponent<Camera>()->orthographicSize = 5;
            GameObject* o = s.createObject("band below");
            o->setLocalPosition({0, -10, 0}); // 20 x 10 units: its top touches the view
            auto* r = o->addComponent<SpriteRenderer>();
            r->sprite = far;
            far->width = 2000;
            far->height = 1000;
            band = o->addComponent<ArtNearView>();
            // Beside the band below and level with it: a view sliding sideways along the
            // edge it touches never shows it.
            GameObject* b = s.createObject("band beside");
            b->setLocalPosition({30, -10, 0});
            b->addComponent<SpriteRenderer>()->sprite = hidden;
            hidden->width = 2000;
            hidden->height = 1000;
            beside = b->addComponent<ArtNearView>();
        });
        engine.loadSceneNow("Bands");
        frame(device);
    }
    int givenBack(const std::string& name) const {
        return static_cast<int>(std::count(device.givenBack.begin(), device.givenBack.end(), name));
    }
    void moveCamera(float dy, float seconds, float dx = 0) {
        const int n = static_cast<int>(seconds * 60);
        for (int i = 0; i < n; ++i) {
            const Vec3 p = cam->position();
            cam->setLocalPosition({p.x + dx / static_cast<float>(n), p.y + dy / static_cast<float>(n), p.z});
            frame(device);
        }
    }
};

TEST_F(ArtNearViewTest, GivenBackOnceOutOfViewAndAskedForAgainAsTheViewClosesIn) {
    moveCamera(0, 1.5f);
    EXPECT_EQ(givenBack("far"), 0) << "kept for a while";
    moveCamera(0, 1.0f);
    EXPECT_EQ(givenBack("far"), 1) << "touching the view is out of it";
    EXPECT_FALSE(band->wanted());
    // The camera drifts towards it by hair's breadths, as an easing camera settles: no.
    moveCamera(5, 1.0f);
    moveCamera(-0.01f, 1.0f);
    EXPECT_FALSE(band->wanted());
    // Swimming towards it: asked for within `ahead`, before it shows.
    moveCamera(-1.0f, 0.5f);
    EXPECT_FALSE(band->wanted()) << "still 4 units off, closing in";
    moveCamera(-1.5f, 0.5f);
    EXPECT_TRUE(band->wanted());
    EXPECT_GE(device.steps["far"], 1);
    // In view it stays, however long.
    moveCamera(-4.0f, 3.0f);
    EXPECT_EQ(givenBack("far"), 1);
    // Leaving it slowly: given back once it has been out of view long enough.
    moveCamera(4.0f, 2.5f);
    EXPECT_EQ(givenBack("far"), 1);
    moveCamera(0, 1.0f);
    EXPECT_EQ(givenBack("far"), 2);
}

TEST_F(ArtNearViewTest, AViewSlidingAlongAnEdgeItOnlyTouchesDoesNotAskForWhatLiesBeyond) {
    moveCamera(0, 2.5f);
    EXPECT_FALSE(beside->wanted());
    moveCamera(0, 1.0f, 9); // towards the picture beside, along the band's top edge
    EXPECT_FALSE(beside->wanted());
    EXPECT_EQ(device.steps.count("hidden"), 0u);
    moveCamera(-2, 1.0f, 3); // now down and on into it
    EXPECT_TRUE(beside->wanted());
}

} // namespace
