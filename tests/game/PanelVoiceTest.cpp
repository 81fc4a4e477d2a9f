// A panel with words on it says them: the pause panel and the try-again panel speak their
// line in the chosen voice as they open, with sound on only.
#include "LevelFixture.h"

#include "core/Audio.h"
#include "core/ModalPanels.h"

namespace ld::test {
namespace {

struct PanelVoiceTest : LevelFixture {
    void open(int character, bool sound) {
        prefs().setInt("GameCharacter", character);
        prefs().setInt("Sound", sound ? 1 : 0);
        load();
        for (const std::string path :
             {"Sounds_Intro/pause_0", "Sounds_Intro/pause_1", "Sounds_Intro/again_0", "Sounds_Intro/again_1"}) {
            AudioClip clip;
            clip.name = path;
            clip.length = 2.0f;
            engine.resources().addClip(path, std::make_shared<AudioClip>(std::move(clip)));
        }
        frames(3);
        // The audio object lives on across loads, and with it the last case's line.
        engine.find("Sound&MusicManager")->getComponent<AudioSource>()->stop();
    }
    std::string heard() {
        auto* v = engine.find("Sound&MusicManager")->getComponent<AudioSource>();
        return v->isPlaying() && v->clip ? v->clip->name : "";
    }
    ModalPanels* panels() { return engine.find("Canvas")->child(3)->getComponent<ModalPanels>(); }
};

TEST_F(PanelVoiceTest, APanelSaysWhatItShows) {
    struct Case {
        const char* panel;
        int character;
        bool sound;
        std::string line;
    };
    const Case cases[] = {
        {"pausePanel", 0, true, "Sounds_Intro/pause_0"},
        {"pausePanel", 1, true, "Sounds_Intro/pause_1"},
        {"miniGameTry", 1, true, "Sounds_Intro/again_1"},
        {"pausePanel", 0, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.panel) + " " + std::to_string(c.character));
        open(c.character, c.sound);
        panels()->openPausePanel(c.panel);
        EXPECT_EQ(heard(), c.line);
        panels()->closePanel();
    }
}

} // namespace
} // namespace ld::test
