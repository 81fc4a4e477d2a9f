/*
 * Builds a splash with a logo that springs up, and a plain level chooser with one button. The logo
 * only grows when its Animator receives the trigger "Splash"; the chooser's button opens its scene
 * through a loader on the camera.
 */
#include "scenes/ShellScenes.h"

#include "core/Animation.h"
#include "core/Tween.h"
#include "core/UI.h"
#include "scenes/SceneKit.h"
#include "shell/SceneLoader.h"
#include "shell/Splash.h"

namespace ld {

void buildSplash(Scene& s) {
    kit::mainCamera(s, Color::rgb(0x56B4E9));
    GameObject* logo = kit::sprite(s, nullptr, "Logo", "Splash/logo", {0, 0.5f, 0});
    logo->setLocalScale({0.2f, 0.2f, 1});
    logo->addComponent<Splash>();
    auto* anim = logo->addComponent<Animator>();
    anim->addTrigger("Splash");
    // The tween starts from the 0.2 scale set above, so the logo grows to eight times its first
    // size and overshoots a little on the way.
    anim->onTrigger = [](Animator& a, const std::string& trigger) {
        if (trigger == "Splash")
            Tween::scaleTo(&a.gameObject(), {1.6f, 1.6f, 1}, {.time = 1.2f, .easing = Ease::easeOutElastic});
    };
    kit::audio(s);
}

void buildLevelChooserPlaceholder(Scene& s) {
    GameObject* canvas = kit::canvas(s, "Canvas", 10);
    GameObject* cam = kit::mainCamera(s, Color::rgb(0x0072B2));
    Ref<SceneLoader> loader(cam->addComponent<SceneLoader>());
    kit::text(s, canvas, "Title", "Choose a sea", 110, {1600, 200}, {0, 480, 0}, Color::white());
    kit::button(s, canvas, "GamePlay1", "UI/button_play", {360, 360}, {0, -40, 0}, [loader] {
        if (loader) loader->openScene("GamePlay1");
    });
    kit::loadingScreen(s);
    kit::audio(s);
}

} // namespace ld
