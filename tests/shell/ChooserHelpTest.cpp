// What the level chooser tells a child who cannot read: which area to finish first when a
// locked page is tapped, what the screen is for, and, until the child has swiped once, a
// hand that shows the pages can be swiped.
#include "ShellFixture.h"

#include "core/Audio.h"
#include "core/Resources.h"
#include "core/UIScrollView.h"

namespace ld::test {
namespace {

// Loads the chooser scenes, taps or drags on them, and judges the result by the playing clip or by
// the swipe hand's presence. open() stores the settings before it loads the scene, then registers
// clips made in code, so it comes before showPage(). Each clip's name is its resource path, which
// lets heard() report the playing line as a string to compare.
struct ChooserHelpTest : ShellFixture {
    Vec2 centre{683, 384};

    void open(int character) {
        store.setInt("GameCharacter", character);
        store.setInt("Sound", 1);
        load("LevelChooser");
        for (const char* line : {"locked2_", "locked3_", "locked4_", "chooser_"})
            for (int c = 0; c < 2; ++c) {
                const std::string path = std::string("Sounds_Intro/") + line + std::to_string(c);
                auto clip = std::make_shared<AudioClip>();
                clip->name = path;
                clip->length = 3.0f;
                engine->resources().addClip(path, clip);
            }
        frames(2);
    }
    AudioSource* voice() { return find("Sound&MusicManager")->getComponent<AudioSource>(); }
    std::string heard() { return voice()->isPlaying() && voice()->clip ? voice()->clip->name : ""; }
    void showPage(int n) {
        // Four pages span the scroll range 0 to 1, so page 1 sits at 0, page 3 at 2/3 and page 4
        // at 1.
        find("LevelPager")->getComponent<ScrollView>()->setHorizontalNormalizedPosition(static_cast<float>(n - 1) / 3);
        frames(1);
    }
};

TEST_F(ChooserHelpTest, ALockedPageSaysWhichAreaToFinishFirst) {
    for (int character : {0, 1})
        for (int area = 2; area <= 4; ++area) {
            SCOPED_TRACE("character " + std::to_string(character) + ", area " + std::to_string(area));
            open(character);
            showPage(area);
            // Silences any line already playing, so that heard() can only report what the tap
            // starts.
            voice()->stop();
            tap(centre);
            EXPECT_EQ(heard(), "Sounds_Intro/locked" + std::to_string(area) + "_" + std::to_string(character));
            // Leaves time for a delayed scene change, which would show that the locked page had
            // opened.
            seconds(2.5f);
            EXPECT_EQ(scene(), "LevelChooser");
        }
}

TEST_F(ChooserHelpTest, AnOpenPageSaysNothingOfLocks) {
    store.setInt("GamePlay1", 1);
    open(0);
    showPage(2);
    voice()->stop();
    tap(centre);
    // Silence or another line passes too, since heard() is then empty or lacks the word.
    EXPECT_EQ(heard().find("locked"), std::string::npos) << heard();
}

TEST_F(ChooserHelpTest, TheChooserSaysWhatItIsFor) {
    open(1);
    seconds(0.8f);
    EXPECT_EQ(heard(), "Sounds_Intro/chooser_1");
}

TEST_F(ChooserHelpTest, TheCharacterScreenAsksWhoDives) {
    store.setInt("Sound", 1);
    load("CharacterChooser");
    for (int c = 0; c < 2; ++c) {
        const std::string path = "Sounds_Intro/characters_" + std::to_string(c);
        auto clip = std::make_shared<AudioClip>();
        clip->name = path;
        clip->length = 2.0f;
        engine->resources().addClip(path, clip);
    }
    seconds(0.8f);
    EXPECT_EQ(heard(), "Sounds_Intro/characters_0");
}

TEST_F(ChooserHelpTest, TheSwipeHandShowsUntilTheFirstSwipe) {
    open(0);
    GameObject* hand = find("SwipeHand");
    ASSERT_NE(hand, nullptr) << "shown on the first visit";
    // Copied as a number, because the hand itself moves during the wait.
    const float x0 = hand->localPosition().x;
    seconds(0.5f);
    EXPECT_NE(hand->localPosition().x, x0) << "it glides";

    load("LevelChooser");
    ASSERT_NE(find("SwipeHand"), nullptr) << "not swiped yet: shown again";

    // A swipe to the next page.
    down(centre);
    frames(1);
    // Twenty moves of 20 pixels, one per frame, take the pointer from x = 683 to 283, exactly
    // where up() releases it.
    for (int i = 1; i <= 20; ++i) {
        move({centre.x - 20.0f * static_cast<float>(i), centre.y});
        frames(1);
    }
    up({centre.x - 400, centre.y});
    frames(1);
    EXPECT_EQ(find("SwipeHand"), nullptr);
    EXPECT_EQ(store.getInt("SwipeHintSeen"), 1);

    // A fresh load shows that the stored flag, not just the removed object, keeps the hand away.
    load("LevelChooser");
    EXPECT_EQ(find("SwipeHand"), nullptr) << "remembered";
}

} // namespace
} // namespace ld::test
