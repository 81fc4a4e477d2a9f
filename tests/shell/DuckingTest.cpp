// The music makes room for every voice line, on every screen: it drops quickly while a
// voice plays and glides back once it has stopped; effects that are not spoken leave it.
#include "ShellFixture.h"

#include "audio/MusicManager.h"
#include "core/Audio.h"
#include "core/Resources.h"

#include <cmath>

namespace ld::test {
namespace {

struct DuckingTest : ShellFixture {
    std::shared_ptr<AudioClip> clip(bool spoken, float length) {
        auto c = std::make_shared<AudioClip>();
        c->name = spoken ? "a line" : "a click";
        c->length = length;
        c->spoken = spoken;
        return c;
    }
    void open(const std::string& scene) {
        store.setInt("Music", 1);
        store.setInt("Sound", 1);
        store.setInt("GameCharacter", 0);
        load(scene);
        seconds(8.0f); // the scene's volume settles, the screen's own lines are over
        for (const char* name : {"Sound&MusicManager", "Sound"}) source(name)->stop();
        frames(2);
    }
    AudioSource* source(const std::string& name) { return find(name)->getComponent<AudioSource>(); }
    float volume() { return source("Music")->volume(); }
    MusicManager* music() { return find("Music")->getComponent<MusicManager>(); }
};

TEST_F(DuckingTest, AVoiceLineDucksTheMusicAndItComesBackSmoothly) {
    struct Case {
        const char* scene;
        const char* player; // where the line plays
        bool spoken;
    };
    const Case cases[] = {
        {"Menu", "Sound&MusicManager", true},
        {"LevelChooser", "Sound&MusicManager", false}, // whatever the voice source plays is a voice
        {"GamePlay1", "Sound&MusicManager", true},
        {"GamePlay1", "Sound", true}, // a fish's line on the effect player
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.scene) + " / " + c.player);
        open(c.scene);
        const float full = volume();
        ASSERT_NEAR(full, MusicManager::targetVolume(c.scene), 0.02f);
        AudioSource* player = source(c.player);
        player->clip = clip(c.spoken, 1.5f);
        player->play();
        seconds(0.3f);
        EXPECT_NEAR(volume(), full * 0.35f, 0.01f) << "ducked within a moment";
        seconds(1.3f); // the line ends
        EXPECT_FALSE(player->isPlaying());
        float last = volume();
        float biggestStep = 0;
        for (int i = 0; i < 60; ++i) {
            frames(1);
            biggestStep = std::max(biggestStep, volume() - last);
            EXPECT_GE(volume(), last - 1e-6f) << "it only rises";
            last = volume();
        }
        EXPECT_NEAR(volume(), full, 0.01f) << "back within a second";
        EXPECT_LT(biggestStep, full * 0.1f) << "no jump";
    }
}

TEST_F(DuckingTest, AnEffectThatIsNotSpokenLeavesTheMusicAlone) {
    open("GamePlay1");
    const float full = volume();
    source("Sound")->clip = clip(false, 1.0f);
    source("Sound")->play();
    seconds(0.5f);
    EXPECT_NEAR(volume(), full, 0.005f);
    EXPECT_FLOAT_EQ(music()->duck(), 1.0f);
}

} // namespace
} // namespace ld::test
