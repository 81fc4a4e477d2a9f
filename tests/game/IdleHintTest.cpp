// A child who stops playing is helped along: after 8 s without a tap the diver waves and
// a voice says what to do next, then again every 20 s at most, never while paused.
#include "LevelFixture.h"

#include "core/Audio.h"
#include "core/ModalPanels.h"
#include "level/IdleHint.h"

namespace ld::test {
namespace {

struct IdleHintTest : LevelFixture {
    void SetUp() override {
        prefs().setInt("Sound", 1);
        load();
        for (const char* line : {"hint_fish_", "hint_object_"})
            for (int c = 0; c < 2; ++c) {
                const std::string path = std::string("Sounds_Intro/") + line + std::to_string(c);
                auto clip = std::make_shared<AudioClip>();
                clip->name = path;
                clip->length = 2.0f;
                engine.resources().addClip(path, clip);
            }
        frames(3);
    }
    IdleHint* hint() { return engine.find("IdleHint")->getComponent<IdleHint>(); }
    AudioSource* voice() { return engine.find("Sound&MusicManager")->getComponent<AudioSource>(); }
    std::string heard() { return voice()->isPlaying() && voice()->clip ? voice()->clip->name : ""; }
    int waves() { return diver()->getComponent<Animator>()->triggerCount("wave"); }
    float armAngle() { return diver()->child(3)->localEulerAngles().z; }
};

TEST_F(IdleHintTest, EightSecondsWithoutATapStartTheHintThenItComesBackCalmly) {
    seconds(7.8f);
    EXPECT_EQ(waves(), 0);
    EXPECT_EQ(heard(), "");
    seconds(0.4f);
    EXPECT_EQ(waves(), 1) << "the diver waves";
    EXPECT_EQ(heard(), "Sounds_Intro/hint_fish_0");
    frames(2);
    EXPECT_GT(armAngle(), 100.0f) << "the arm is up over the head";
    GameObject* hand = engine.find("HintHand");
    ASSERT_NE(hand, nullptr) << "a hand points at a fish to touch";
    GameObject* fish = hint()->pointedFish();
    ASSERT_NE(fish, nullptr);
    EXPECT_NEAR(hand->position().x, fish->position().x, 0.5f);
    EXPECT_LT(hand->position().y, fish->position().y) << "under it, pointing up";
    for (FishItem* other : swimmingFish())
        EXPECT_GE(distance(other->gameObject().position(), diver()->position()) + 1e-3f,
                  distance(fish->position(), diver()->position()))
            << "the nearest one";
    seconds(2.0f);
    EXPECT_LT(armAngle(), 100.0f) << "and back to paddling after the wave";
    seconds(1.5f);
    EXPECT_EQ(engine.find("HintHand"), nullptr) << "the hand goes after a few seconds";
    // The line plays for 2 s, during which nothing counts; then 20 s to the next hint.
    seconds(17.5f);
    EXPECT_EQ(waves(), 1) << "no nagging";
    seconds(1.5f);
    EXPECT_EQ(waves(), 2);
}

TEST_F(IdleHintTest, ATapOrAPausedGameStartsTheCountAgain) {
    seconds(6.0f);
    tapWorld(diver()->position() + Vec3{2, 0, 0});
    seconds(6.0f);
    EXPECT_EQ(waves(), 0) << "counted from the tap";
    seconds(2.2f);
    EXPECT_EQ(waves(), 1);

    auto* panels = engine.find("Canvas")->child(3)->getComponent<ModalPanels>();
    voice()->stop();
    panels->openPausePanel("pausePanel");
    voice()->stop(); // the panel says its own line
    for (int i = 0; i < 60 * 30; ++i) engine.frame(1.0f / 60.0f);
    EXPECT_EQ(waves(), 1) << "no hint over a panel";
    EXPECT_EQ(hint()->idleSeconds(), 0.0f);
}

// What the hint suggests follows what is left to do in the level.
TEST_F(IdleHintTest, TheHintSuggestsWhatIsLeftToDo) {
    struct Case {
        int fish, objects;
        std::string line; // "" when nothing is left: no wave, no line
    };
    const Case cases[] = {
        {0, 0, "Sounds_Intro/hint_fish_0"},
        {9, 3, "Sounds_Intro/hint_fish_0"},
        {10, 1, "Sounds_Intro/hint_object_0"},
        {10, 3, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.fish) + " fish, " + std::to_string(c.objects) + " objects");
        status()->fishCount = c.fish;
        status()->objectCount = c.objects;
        voice()->stop();
        tapWorld(diver()->position());
        const int before = waves();
        seconds(8.2f);
        EXPECT_EQ(heard(), c.line);
        EXPECT_EQ(waves(), before + (c.line.empty() ? 0 : 1));
        EXPECT_EQ(engine.find("HintHand") != nullptr, c.line == "Sounds_Intro/hint_fish_0")
            << "the hand shows only where there is a fish to point at";
    }
}

} // namespace
} // namespace ld::test
