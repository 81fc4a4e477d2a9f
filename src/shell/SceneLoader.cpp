/*
 * Leaves the current scene in two stages. openScene() does what must happen at once: time, click
 * and voice line. The sequence delayTime() then tells the listeners, shows the loading screen,
 * prepares the next scene's images and loads the scene after a wait.
 */
#include "shell/SceneLoader.h"

#include "audio/SoundManager.h"
#include "audio/VoiceLines.h"
#include "core/ArtPreloader.h"
#include "core/Audio.h"
#include "core/Engine.h"
#include "core/Resources.h"
#include "progress/Keys.h"
#include "shell/LoadingController.h"

namespace ld {

namespace {
void playVoice(const std::string& path) {
    GameObject* voice = findObject("Sound&MusicManager");
    if (!voice || !soundIsOn()) return;
    if (auto* src = voice->getComponent<AudioSource>()) {
        src->clip = loadClip(path);
        src->play();
    }
}
} // namespace

void SceneLoader::openScene(const std::string& scene) {
    Time::setTimeScale(1);
    playEffect(0);
    const std::string character = std::to_string(prefs().getInt(std::string(keys::kGameCharacter)));
    if (activeSceneName() == "LevelChooser") {
        std::string area = scene;
        // Cuts the scene name down to the area: "GamePlay2" leaves "2", so the voice path ends in
        // "2_" and the character's number.
        for (auto pos = area.find("GamePlay"); pos != std::string::npos; pos = area.find("GamePlay"))
            area.erase(pos, 8);
        playVoice(std::string(voice::kMapPrefix) + area + "_" + character);
    }
    if (scene == "Aquarium") playVoice(std::string(voice::kAquarium) + character);
    startSequence(delayTime(scene));
}

// The name is taken by value because the sequence goes on after openScene() has returned, when a
// reference could be dangling.
Sequence SceneLoader::delayTime(std::string scene) {
    Engine::current().notify({Notification::Kind::sceneUnloading, scene});
    if (GameObject* loading = findObject("Loading"))
        if (auto* lc = loading->getComponent<LoadingController>()) lc->setLoading();
    // The next scene's images are made while the loading screen shows.
    Engine::current().art().expect(Engine::current(), scene);
    // As long as the bar and the percentage of the loading screen run; change the two together.
    co_await wait(2.0f);
    Engine::current().loadScene(scene);
}

} // namespace ld
