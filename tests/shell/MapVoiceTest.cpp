// What the child hears on the way into an area or the aquarium: the map voice from the
// level chooser and the aquarium voice, in the chosen diver's voice, only with sound on.
#include "ShellFixture.h"

#include "core/Audio.h"
#include "core/Resources.h"
#include "shell/SceneLoader.h"

namespace ld::test {
namespace {

struct MapVoiceTest : ShellFixture {
    // Gives every voice line a clip, so what is put on the voice source can be told apart.
    void giveVoices() {
        for (const char* path : {"Sounds_Intro/map1_0", "Sounds_Intro/map1_1", "Sounds_Intro/map2_0", "Sounds_Intro/map2_1",
                                 "Sounds_Intro/aqua_0", "Sounds_Intro/aqua_1"}) {
            auto clip = std::make_shared<AudioClip>();
            clip->name = path;
            clip->length = 1.5f;
            engine->resources().addClip(path, clip);
        }
    }
    void open(const std::string& from, int character, bool sound) {
        store.setInt("GameCharacter", character);
        store.setInt("Sound", sound ? 1 : 0);
        store.setInt("Music", 1);
        load(from);
        giveVoices();
        frames(3); // the sound setting is taken up on the next physics step
    }
    AudioSource* voice() { return find("Sound&MusicManager")->getComponent<AudioSource>(); }
    std::string heard() {
        AudioSource* v = voice();
        return v->isPlaying() && v->clip ? v->clip->name : "";
    }
};

TEST_F(MapVoiceTest, OpeningAnAreaFromTheChooserSaysItsName) {
    open("LevelChooser", 0, true);
    voice()->stop();
    engine->find("Main Camera")->getComponent<SceneLoader>()->openScene("GamePlay2");
    EXPECT_EQ(heard(), "Sounds_Intro/map2_0");
}

TEST_F(MapVoiceTest, TheStorysLastTapSaysTheFirstAreaInTheGirlsVoice) {
    open("LevelChooser", 1, true);
    voice()->stop();
    engine->find("Main Camera")->getComponent<SceneLoader>()->openScene("GamePlay1");
    EXPECT_EQ(heard(), "Sounds_Intro/map1_1");
}

TEST_F(MapVoiceTest, WithSoundOffNothingIsSaid) {
    open("LevelChooser", 0, false);
    engine->find("Main Camera")->getComponent<SceneLoader>()->openScene("GamePlay2");
    EXPECT_EQ(heard(), "");
}

TEST_F(MapVoiceTest, TheAquariumGreetsFromTheMenuAndTheChooserSaysNoMapThen) {
    for (const char* from : {"Menu", "LevelChooser"}) {
        SCOPED_TRACE(from);
        open(from, 1, true);
        voice()->stop();
        engine->find("Main Camera")->getComponent<SceneLoader>()->openScene("Aquarium");
        EXPECT_EQ(heard(), "Sounds_Intro/aqua_1");
    }
}

TEST_F(MapVoiceTest, LeavingTheChooserForTheMenuFindsNoVoiceAndStaysSilent) {
    open("LevelChooser", 0, true);
    voice()->stop();
    engine->find("Main Camera")->getComponent<SceneLoader>()->openScene("Menu");
    EXPECT_EQ(heard(), "");
    EXPECT_EQ(voice()->clip, nullptr);
}

} // namespace
} // namespace ld::test
