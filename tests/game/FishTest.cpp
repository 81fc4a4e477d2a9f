#include "LevelFixture.h"

#include "core/Audio.h"
#include "core/ModalPanels.h"
#include "core/Sprite.h"
#include "core/Tween.h"
#include "core/UI.h"
#include "level/FishNameCard.h"
#include "level/FishSpawner.h"
#include "level/SpringAnim.h"
#include "progress/Keys.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <set>

namespace ld::test {
namespace {

struct FishTest : LevelFixture {
    void SetUp() override {
        load();
        frames(3); // spawners of the top band make their fish; the fish start
    }
    // The first swimming fish whose key is `name`.
    FishItem* fishNamed(const std::string& name) {
        for (auto* f : swimmingFish())
            if (f->name == name) return f;
        return nullptr;
    }
    FishItem* anyFish() {
        auto all = swimmingFish();
        return all.empty() ? nullptr : all.front();
    }
};

TEST_F(FishTest, SpawnersTakeDifferentSpawnPositions) {
    std::set<std::pair<int, int>> seen;
    int spawners = 0;
    for (auto& c : engine.find("FishController")->children()) {
        if (c->tag != "Spawner") continue;
        ++spawners;
        Vec3 p = c->localPosition();
        seen.insert({static_cast<int>(std::lround(p.x * 100)), static_cast<int>(std::lround(p.y * 100))});
    }
    EXPECT_EQ(spawners, 8);
    EXPECT_EQ(seen.size(), 8u);
}

TEST_F(FishTest, FishSwimOnlyInTheDiversBandAndLeaveAtTheNextEnd) {
    auto inBand = [](float y, int band) { return std::fabs(y - (-15.36f * static_cast<float>(band))) < 7.68f; };
    for (auto* f : swimmingFish()) EXPECT_TRUE(inBand(f->gameObject().position().y, 0));
    ASSERT_FALSE(swimmingFish().empty());
    // The diver dives to the bottom band: the top band's fish are marked and go at an end.
    move()->setEnabled(false);
    diver()->getComponent<SpringAnim>()->setEnabled(false);
    diver()->setPosition({0, -32, 0});
    frames(2);
    for (auto* f : swimmingFish())
        if (inBand(f->gameObject().position().y, 0)) {
            EXPECT_TRUE(f->destroyFlag);
        }
    seconds(30); // long enough for the slowest to reach an end
    for (auto* f : swimmingFish()) EXPECT_FALSE(inBand(f->gameObject().position().y, 0));
    bool bottom = false;
    for (auto* f : swimmingFish()) bottom = bottom || inBand(f->gameObject().position().y, 2);
    EXPECT_TRUE(bottom) << "the bottom band has its fish now";
}

TEST_F(FishTest, AFishTurnsAtTheEndOfItsRoute) {
    FishItem* f = anyFish();
    ASSERT_NE(f, nullptr);
    const float facing = f->gameObject().localScale().x;
    const float x0 = f->startPos.x;
    seconds(std::fabs(2 * x0) / f->realSpeed + 1.0f);
    EXPECT_LT(f->gameObject().localScale().x * facing, 0) << "mirrored after the turn";
    EXPECT_EQ(f->finalPos, f->startPos) << "heading back to the start";
}

TEST_F(FishTest, TouchDiscoversOnceHidesTheMarkerAndTalks) {
    prefs().setInt("Sound", 1);
    frames(2); // the effect player follows the setting at its next physics step
    FishItem* f = anyFish();
    ASSERT_NE(f, nullptr);
    giveVoice(f->name, 3.0f);
    const float normal = f->realSpeed;
    tapWorld(f->gameObject().position());
    EXPECT_EQ(prefs().getString(f->name), "OK");
    EXPECT_EQ(status()->fishCount, 1);
    EXPECT_EQ(prefs().getInt(keys::fishCount("GamePlay1")), 1);
    EXPECT_FALSE(f->gameObject().child(1)->activeSelf()) << "the marker is gone";
    EXPECT_FLOAT_EQ(f->speedConst, normal * 0.25f);
    EXPECT_TRUE(Tween::isRunningNamed(&f->gameObject(), "bigger"));
    seconds(3.2f);
    EXPECT_FLOAT_EQ(f->speedConst, normal) << "full speed once the clip has played";
    // A second touch makes it talk again but counts nothing.
    tapWorld(f->gameObject().position());
    EXPECT_EQ(status()->fishCount, 1);
}

// The diver swims to a touched fish and stops on it: while the fish talks, every sprite
// of it is drawn after every part of the diver, and afterwards it goes back behind.
TEST_F(FishTest, ATalkingFishIsDrawnInFrontOfTheDiverUntilItsLineEnds) {
    prefs().setInt("Sound", 1);
    frames(2);
    FishItem* f = anyFish();
    ASSERT_NE(f, nullptr);
    giveVoice(f->name, 2.0f);
    auto orders = [](GameObject& root) {
        std::vector<int> out;
        std::function<void(GameObject&)> walk = [&](GameObject& o) {
            if (auto* r = o.getComponent<SpriteRenderer>()) out.push_back(r->sortingOrder);
            if (auto* k = o.getComponent<SpriteMeshSkin>()) out.push_back(k->sortingOrder);
            for (auto& c : o.children()) walk(*c);
        };
        walk(root);
        return out;
    };
    const std::vector<int> diverOrders = orders(*diver());
    ASSERT_FALSE(diverOrders.empty());
    const int diverFront = *std::max_element(diverOrders.begin(), diverOrders.end());
    const std::vector<int> before = orders(f->gameObject());
    ASSERT_FALSE(before.empty());

    tapWorld(f->gameObject().position());
    frames(1);
    ASSERT_TRUE(f->isTalking());
    for (int o : orders(f->gameObject())) EXPECT_GT(o, diverFront);
    seconds(2.3f);
    ASSERT_FALSE(f->isTalking());
    EXPECT_EQ(orders(f->gameObject()), before) << "back to its own order once the line has played";
}

// A finger the system takes in the frame it came down never was a touch: the fish stays
// undiscovered and the diver stays where it was. One taken after its press only ends it.
TEST_F(FishTest, ATouchCancelledAsItLandsNeitherDiscoversNorSteers) {
    FishItem* f = anyFish();
    ASSERT_NE(f, nullptr);
    const Vec3 before = move()->destination;
    Vec3 sp = engine.mainCamera()->worldToScreen(f->gameObject().position());
    engine.queuePointerEvent({PointerEvent::Type::down, sp.x, sp.y});
    engine.queuePointerEvent({PointerEvent::Type::cancel});
    frames(2);
    EXPECT_FALSE(prefs().hasKey(f->name));
    EXPECT_EQ(status()->fishCount, 0);
    EXPECT_EQ(move()->destination.x, before.x);
    EXPECT_EQ(move()->destination.y, before.y);
    EXPECT_FALSE(engine.pointer().held);
}

// The app sent to the background: every behaviour hears it while the time scale and the
// game's state stay as they were, and the found fish is in the store already.
TEST_F(FishTest, SuspendKeepsTheTimeScaleAndTheFinds) {
    struct Saver : Behaviour {
        LD_COMPONENT(Saver)
    public:
        int suspends = 0, resumes = 0;
        void onNotification(const Notification& n) override {
            suspends += n.kind == Notification::Kind::appSuspending;
            resumes += n.kind == Notification::Kind::appResuming;
        }
    };
    auto* saver = engine.createObject("saver")->addComponent<Saver>();
    FishItem* f = anyFish();
    ASSERT_NE(f, nullptr);
    tapWorld(f->gameObject().position());
    engine.suspend();
    engine.suspend();
    EXPECT_EQ(saver->suspends, 1);
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_EQ(prefs().getString(f->name), "OK");
    engine.resume();
    EXPECT_EQ(saver->resumes, 1);
    EXPECT_FALSE(engine.suspended());
}

// With sound off the child still sees what it met: the fish swells and slows for as long
// as its line would have lasted, and the name card shows its picture and name for a
// moment, low on the screen, without dimming the level or taking the next tap.
TEST_F(FishTest, WithSoundOffATouchedFishSwellsForItsLinesLengthAndShowsItsNameCard) {
    prefs().setInt("Sound", 0);
    frames(2);
    FishItem* f = anyFish();
    ASSERT_NE(f, nullptr);
    giveVoice(f->name, 3.0f);
    auto picture = std::make_shared<Sprite>();
    engine.resources().addSprite("MiniGames/" + f->name, picture);
    const float normal = f->realSpeed;
    tapWorld(f->gameObject().position());
    EXPECT_EQ(prefs().getString(f->name), "OK");
    EXPECT_EQ(status()->fishCount, 1);
    EXPECT_FALSE(engine.find("Sound")->getComponent<AudioSource>()->isPlaying()) << "nothing is heard";
    EXPECT_FLOAT_EQ(f->speedConst, normal * 0.25f);
    EXPECT_TRUE(Tween::isRunningNamed(&f->gameObject(), "bigger"));

    GameObject* card = engine.find("infoBG");
    ASSERT_NE(card, nullptr) << "the name card shows";
    auto* nameCard = card->getComponent<FishNameCard>();
    EXPECT_EQ(nameCard->showing(), f->name);
    EXPECT_NE(nameCard->label->text, "");
    EXPECT_EQ(nameCard->picture->sprite, picture) << "the whole fish's picture";
    auto* panels = engine.find("Panels")->getComponent<Image>();
    EXPECT_EQ(panels->color.a, 0.0f) << "the level is not dimmed";
    EXPECT_EQ(Time::timeScale(), 1.0f) << "nor paused";

    // The next tap still steers the diver.
    const Vec3 goal = diver()->position() + Vec3{3, 0, 0};
    tapWorld(goal);
    EXPECT_NEAR(move()->destination.x, goal.x, 0.01f);

    seconds(2.6f);
    EXPECT_EQ(engine.find("infoBG"), nullptr) << "the card shows only a moment";
    EXPECT_EQ(engine.find("Panels"), nullptr) << "and takes the container with it";
    EXPECT_FLOAT_EQ(f->speedConst, normal * 0.25f) << "the fish keeps its swell for the line's length";
    seconds(0.5f);
    EXPECT_FLOAT_EQ(f->speedConst, normal);
    EXPECT_TRUE(Tween::isRunningNamed(&f->gameObject(), "smaller"));

    // A panel opened later dims the level as before.
    engine.find("Canvas")->child(3)->getComponent<ModalPanels>()->openPausePanel("pausePanel");
    frames(1);
    EXPECT_GT(engine.find("Panels")->getComponent<Image>()->color.a, 0.0f);
}

// With sound on the card shows while the fish talks; touching another fish meanwhile
// moves the card on to it, and a panel that opens takes the card's place.
TEST_F(FishTest, WithSoundOnTheNameCardShowsWhileTheFishTalks) {
    prefs().setInt("Sound", 1);
    frames(2);
    auto all = swimmingFish();
    ASSERT_GE(all.size(), 2u);
    FishItem* first = all[0];
    FishItem* second = nullptr;
    for (FishItem* g : all)
        if (g->name != first->name) second = g;
    ASSERT_NE(second, nullptr);
    giveVoice(first->name, 4.0f);
    giveVoice(second->name, 4.0f);
    tapWorld(first->gameObject().position());
    ASSERT_NE(engine.find("infoBG"), nullptr);
    seconds(3.0f);
    EXPECT_EQ(engine.find("infoBG")->getComponent<FishNameCard>()->showing(), first->name) << "still talking";
    tapWorld(second->gameObject().position());
    ASSERT_NE(engine.find("infoBG"), nullptr);
    EXPECT_EQ(engine.find("infoBG")->getComponent<FishNameCard>()->showing(), second->name);
    EXPECT_TRUE(second->isTalking());
    EXPECT_FALSE(first->isTalking());
    seconds(4.2f);
    EXPECT_EQ(engine.find("infoBG"), nullptr) << "gone with the end of the line";

    tapWorld(first->gameObject().position());
    ASSERT_NE(engine.find("infoBG"), nullptr);
    engine.find("Canvas")->child(3)->getComponent<ModalPanels>()->openPausePanel("pausePanel");
    frames(1);
    EXPECT_EQ(engine.find("infoBG"), nullptr);
    EXPECT_NE(engine.find("pausePanel"), nullptr);
    EXPECT_GT(engine.find("Panels")->getComponent<Image>()->color.a, 0.0f);
}

TEST_F(FishTest, AFishDiscoveredInAnEarlierVisitIsNotCountedAgainAndShowsNoMarker) {
    for (int n = 1; n <= 10; ++n) prefs().setString("fish" + std::to_string(n), "OK");
    registerGameScenes(engine);
    engine.loadSceneNow("GamePlay1");
    frames(3);
    FishItem* again = anyFish();
    ASSERT_NE(again, nullptr);
    EXPECT_FALSE(again->gameObject().child(1)->activeSelf());
    tapWorld(again->gameObject().position());
    EXPECT_EQ(status()->fishCount, 0);
    EXPECT_EQ(prefs().getInt(keys::fishCount("GamePlay1")), 0);
}

// A placed fish counts its discovery a moment after the touch. When that pending step is
// stopped (all fish fall silent because another fish was touched, or a panel closed), the
// fish must stay touchable: a later touch discovers and counts it.
TEST_F(FishTest, APlacedFishWhosePendingDiscoveryWasStoppedCanStillBeFound) {
    struct Case {
        const char* what;
        std::function<void(FishTest&, FishItem& placed)> stop;
    };
    const Case cases[] = {
        {"another fish touched in the next frame",
         [](FishTest& t, FishItem& placed) {
             FishItem* other = nullptr;
             for (auto* f : t.swimmingFish()) {
                 Vec3 sp = t.engine.mainCamera()->worldToScreen(f->gameObject().position());
                 if (sp.x > 50 && sp.x < 1316 && sp.y > 50 && sp.y < 718 &&
                     distance(f->gameObject().position(), placed.gameObject().position()) > 3)
                     other = f;
             }
             ASSERT_NE(other, nullptr) << "a swimming fish on screen";
             Vec3 sp = t.engine.mainCamera()->worldToScreen(other->gameObject().position());
             t.engine.queuePointerEvent({PointerEvent::Type::down, sp.x, sp.y});
             t.engine.queuePointerEvent({PointerEvent::Type::up, sp.x, sp.y});
             t.frames(1);
         }},
        {"a panel closed in the next frame",
         [](FishTest& t, FishItem&) {
             t.engine.find("Canvas")->findChild("Panels")->getComponent<ModalPanels>()->closePanel();
             t.frames(1);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        load();
        frames(2);
        diver()->getComponent<SpringAnim>()->setEnabled(false);
        diver()->setPosition({-7, -18, 0});
        engine.mainCamera()->gameObject().setPosition({-7, -18, -10});
        frames(3);
        FishItem* placed = nullptr;
        engine.forEachLive([&placed](GameObject& o) {
            if (auto* f = o.getComponent<FishItem>(); f && o.tag == "StaticItem" && o.position().y > -25) placed = f;
        });
        ASSERT_NE(placed, nullptr);
        prefs().deleteKey(placed->name);
        const int before = status()->fishCount;
        // A quick tap: pressed and released within one frame.
        Vec3 sp = engine.mainCamera()->worldToScreen(placed->gameObject().position());
        engine.queuePointerEvent({PointerEvent::Type::down, sp.x, sp.y});
        engine.queuePointerEvent({PointerEvent::Type::up, sp.x, sp.y});
        frames(1);
        ASSERT_TRUE(placed->panelDelayFlag) << "its discovery is pending";
        c.stop(*this, *placed);
        frames(2);
        EXPECT_FALSE(placed->panelDelayFlag);
        tapWorld(placed->gameObject().position());
        frames(2);
        EXPECT_EQ(prefs().getString(placed->name), "OK");
        EXPECT_GE(status()->fishCount, before + 1);
    }
}

} // namespace
} // namespace ld::test
