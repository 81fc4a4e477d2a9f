/*
 * Builds the opening screen: a backdrop, a small logo with the Splash component, and the audio
 * object. The logo waits at a fifth of its size until its Animator gets the trigger "Splash",
 * which starts the elastic growth to 1.6.
 */
#include "scenes/SplashScene.h"

#include "core/Animation.h"
#include "core/Tween.h"
#include "core/UI.h"
#include "scenes/SceneKit.h"
#include "scenes/ShellKit.h"
#include "shell/Splash.h"

namespace ld {

void buildSplash(Scene& s) {
    kit::mainCamera(s, Color::rgb(0x56B4E9));
    kit::backdrop(s, "Splash/splash_bg");
    GameObject* logo = kit::sprite(s, nullptr, "Logo", "Splash/logo", {0, 0.5f, 0});
    logo->setLocalScale({0.2f, 0.2f, 1});
    logo->addComponent<Splash>();
    auto* anim = logo->addComponent<Animator>();
    anim->addTrigger("Splash");
    anim->onTrigger = [](Animator& a, const std::string& trigger) {
        if (trigger == "Splash")
            Tween::scaleTo(&a.gameObject(), {1.6f, 1.6f, 1}, {.time = 1.2f, .easing = Ease::easeOutElastic});
    };
    kit::audio(s);
}

} // namespace ld
