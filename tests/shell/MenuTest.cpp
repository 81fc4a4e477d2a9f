// The menu, the boy-or-girl screen and what they store: decorations that come alive on
// time, the setting switches that outlive a restart, the first choice that counts, and
// the girl's look in the levels.
#include "ShellFixture.h"

#include "audio/SoundAndMusicController.h"
#include "core/Animation.h"
#include "core/Scene.h"
#include "core/Sprite.h"
#include "core/UIButton.h"
#include "shell/LoadingController.h"
#include "shell/MenuAnimController.h"
#include "shell/SpriteCollection.h"
#include "shell/SpriteMeshCollection.h"

#include <cmath>
#include <utility>

namespace ld::test {
namespace {

struct MenuTest : ShellFixture {};

// The first plays of the two decorations, for many seeds: never before 0.5 s, always by
// 1.5 s, and then every 3 to 5 s.
TEST_F(MenuTest, DecorationsFirstMoveWithinOneAndAHalfSecondsThenEveryThreeToFive) {
    for (std::uint32_t seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE(seed);
        Engine e(EngineConfig{1366, 768, seed, "."});
        AnimationPlayer* players[2] = {};
        std::vector<double> plays[2];
        e.registerScene("MenuBench", [&](Scene& s) {
            auto* menu = s.createObject("Menu")->addComponent<MenuAnimController>();
            for (int i = 0; i < 2; ++i) {
                players[i] = s.createObject("Decoration" + std::to_string(i))->addComponent<AnimationPlayer>();
                players[i]->clip = [&plays, i](AnimationPlayer&) { plays[i].push_back(Time::time()); };
            }
            menu->anim1 = Ref<AnimationPlayer>(players[0]);
            menu->anim3 = Ref<AnimationPlayer>(players[1]);
        });
        e.setTargetFrameRate(30);
        e.loadSceneNow("MenuBench");
        for (int f = 0; f < 60 * 12; ++f) e.frame(1.0f / 60.0f);
        for (int i = 0; i < 2; ++i) {
            ASSERT_GE(plays[i].size(), 3u);
            EXPECT_GE(plays[i][0], 0.5);
            // The menu starts on its first frame (1/60 s) and plays on the frame after its time.
            EXPECT_LE(plays[i][0], 1.5 + 2.0 / 60 + 1e-6);
            for (size_t k = 1; k < plays[i].size(); ++k) {
                EXPECT_GE(plays[i][k] - plays[i][k - 1], 3.0 - 1e-6);
                EXPECT_LE(plays[i][k] - plays[i][k - 1], 5.0 + 1.0 / 60 + 1e-6);
            }
        }
        EXPECT_EQ(e.targetFrameRate(), 60);
    }
}

TEST_F(MenuTest, TheMenusFishAreToldToSwim) {
    load("Menu");
    GameObject* group = find("FishGroup");
    ASSERT_NE(group, nullptr);
    ASSERT_FALSE(group->children().empty());
    const Vec3 before = group->child(0)->position();
    seconds(1.0f);
    EXPECT_GT(distance(group->child(0)->position(), before), 0.5f);
}

TEST_F(MenuTest, TheFirstRunSwitchesMusicAndSoundOn) {
    load("Menu");
    EXPECT_EQ(store.getInt("Music"), 1);
    EXPECT_EQ(store.getInt("Sound"), 1);
}

TEST_F(MenuTest, SwitchesSurviveARestart) {
    load("Menu");
    ASSERT_TRUE(tapObject("MusicButton"));
    EXPECT_EQ(store.getInt("Music"), 0);
    ASSERT_TRUE(tapObject("SoundButton"));
    EXPECT_EQ(store.getInt("Sound"), 0);

    load("Menu"); // the program starts again over the same progress
    EXPECT_EQ(store.getInt("Music"), 0);
    EXPECT_EQ(store.getInt("Sound"), 0);
    auto* sm = find("SoundAndMusicController")->getComponent<SoundAndMusicController>();
    EXPECT_FALSE(sm->musicBtn->interactable()) << "the off face takes the press";
    EXPECT_TRUE(find("MusicButtonOff")->getComponent<Button>()->interactable());

    // A press where the switch is now lands on its off face and turns it on again.
    ASSERT_TRUE(tapObject("MusicButton"));
    EXPECT_EQ(store.getInt("Music"), 1);
    EXPECT_TRUE(sm->musicBtn->interactable());
}

TEST_F(MenuTest, MenuButtonsLeadOnAndNeverCrash) {
    struct Case {
        const char* button;
        const char* scene;
    };
    for (const Case c : {Case{"PlayButton", "CharacterChooser"}, Case{"AquariumButton", "Aquarium"}}) {
        SCOPED_TRACE(c.button);
        load("Menu");
        ASSERT_TRUE(tapObject(c.button));
        seconds(2.2f);
        EXPECT_EQ(scene(), c.scene);
        // Every screen has a way back.
        ASSERT_NE(engine->findWithTag("BackButton"), nullptr);
        ASSERT_TRUE(tapObject(engine->findWithTag("BackButton")->name));
        // The aquarium asks first: its back button opens a panel whose home button leaves.
        if (find("Leave")) {
            ASSERT_TRUE(tapObject("Leave"));
        }
        seconds(2.2f);
        EXPECT_EQ(scene(), "Menu");
    }
}

struct CharacterChooserTest : ShellFixture {};

TEST_F(CharacterChooserTest, TheFirstChoiceIsStoredAtOnceAndLaterPressesAreIgnored) {
    struct Case {
        const char* first;
        const char* second;
        int stored;
    };
    for (const Case c : {Case{"GirlButton", "BoyButton", 1}, Case{"BoyButton", "GirlButton", 0}}) {
        SCOPED_TRACE(c.first);
        store = MemoryPreferences{};
        load("CharacterChooser");
        ASSERT_TRUE(tapObject(c.first));
        EXPECT_EQ(store.getInt("GameCharacter"), c.stored) << "stored before the loading screen shows";
        seconds(0.5f);
        ASSERT_TRUE(tapObject(c.second));
        EXPECT_EQ(store.getInt("GameCharacter"), c.stored);
        seconds(1.8f);
        EXPECT_EQ(scene(), "LevelChooser");
        EXPECT_EQ(store.getInt("GameCharacter"), c.stored);
    }
}

// The diver of a level wears the girl's six parts when she was chosen, the boy's otherwise.
TEST_F(CharacterChooserTest, TheLevelsDiverWearsTheChosenLook) {
    for (int character : {0, 1}) {
        SCOPED_TRACE(character);
        store.setInt("GameCharacter", character);
        load("GamePlay1");
        GameObject* diver = engine->findWithTag("Player");
        auto* looks = find("SpriteMeshCollection")->getComponent<SpriteMeshCollection>();
        ASSERT_NE(diver, nullptr);
        const std::shared_ptr<SpriteMesh> girl[] = {looks->govde,   looks->kafa,      looks->sag_kol,
                                                    looks->sol_kol, looks->sag_bacak, looks->sol_bacak};
        for (int c = 1; c <= 6; ++c) {
            SCOPED_TRACE(c);
            ASSERT_TRUE(girl[c - 1]);
            auto* skin = diver->child(c)->getComponent<SpriteMeshSkin>();
            ASSERT_NE(skin, nullptr);
            EXPECT_EQ(skin->mesh == girl[c - 1], character == 1);
        }
    }
}

TEST(SpriteCollection, FindsByPositionAndByName) {
    Engine e;
    SpriteCollection* c = nullptr;
    e.registerScene("Bench", [&c](Scene& s) { c = s.createObject("Pictures")->addComponent<SpriteCollection>(); });
    e.loadSceneNow("Bench");
    auto make = [](const std::string& name) {
        auto s = std::make_shared<Sprite>();
        s->name = name;
        return s;
    };
    c->sprites = {make("reef"), make("kelp"), make("reef")};
    EXPECT_EQ(c->GetSprite(-1), nullptr);
    EXPECT_EQ(c->GetSprite(3), nullptr);
    EXPECT_EQ(c->GetSprite(1), c->sprites[1]);
    EXPECT_EQ(c->GetSprite(std::string("reef")), c->sprites[0]) << "the first of two with one name";
    EXPECT_EQ(c->GetSprite(std::string("deep")), nullptr);
    c->sprites.clear();
    EXPECT_EQ(c->GetSprite(0), nullptr);
}

// The loading screen's label, number first: "0%" to "100%", rounded up.
TEST_F(MenuTest, TheLoadingLabelShowsTheNumberThenThePercentSign) {
    load("Menu");
    GameObject* loading = find("Loading");
    ASSERT_NE(loading, nullptr);
    auto* controller = loading->getComponent<LoadingController>();
    ASSERT_NE(controller, nullptr);
    Text* label = loading->child(1)->child(1)->getComponent<Text>();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text, "0%") << "before the screen comes up";
    const std::pair<float, const char*> cases[] = {{0, "0%"}, {96.2f, "97%"}, {99.01f, "100%"}, {100, "100%"}};
    for (const auto& [value, shown] : cases) {
        controller->textValue(value);
        EXPECT_EQ(label->text, shown) << value;
    }
    // Turkish writes the sign first.
    engine->resources().addText("tr", "loading.percent", "%{n}");
    engine->resources().setLanguage("tr");
    controller->textValue(96.2f);
    EXPECT_EQ(label->text, "%97");
}

// Each card's diver is drawn tilted; all of it, fins too, lies inside the card's window
// (the card's art: 628 x 692 UI pixels, 8 above the card's middle, its corners rounded,
// which takes 16 pixels off each side where the corners are).
TEST_F(MenuTest, TheTiltedDiversKeepInsideTheirCardsWindows) {
    load("CharacterChooser");
    for (const char* name : {"BoyButton", "GirlButton"}) {
        SCOPED_TRACE(name);
        GameObject* card = find(name);
        ASSERT_NE(card, nullptr);
        GameObject* diver = nullptr;
        for (auto& c : card->children())
            if (c->name == "Diver") diver = c.get();
        ASSERT_NE(diver, nullptr);
        const auto* size = diver->getComponent<RectSize>();
        ASSERT_NE(size, nullptr);
        const float a = diver->localEulerAngles().z * 3.14159265f / 180.0f;
        const float hw = size->width / 2, hh = size->height / 2;
        const float ex = hw * std::abs(std::cos(a)) + hh * std::abs(std::sin(a));
        const float ey = hw * std::abs(std::sin(a)) + hh * std::abs(std::cos(a));
        const Vec3 p = diver->localPosition();
        EXPECT_LE(std::abs(p.x) + ex, 628 / 2.0f - 16);
        EXPECT_LE(p.y + ey, 8 + 692 / 2.0f - 16);
        EXPECT_GE(p.y - ey, 8 - 692 / 2.0f + 16);
    }
}

} // namespace
} // namespace ld::test
