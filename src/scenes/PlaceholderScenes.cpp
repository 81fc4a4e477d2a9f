/*
 * Builds a screen that holds a title, a message and two ways back. The public builder hands its
 * title, with a fixed message and target scene, to one shared helper. There both buttons open the
 * same target through a SceneLoader that sits on the camera.
 */
#include "scenes/PlaceholderScenes.h"

#include "core/UI.h"
#include "scenes/SceneKit.h"
#include "scenes/ShellKit.h"
#include "shell/SceneLoader.h"

namespace ld {

namespace {

void comingSoon(Scene& s, const std::string& title, const std::string& message, const std::string& back) {
    kit::audio(s);
    GameObject* cam = kit::mainCamera(s, Color::rgb(0x1F6FA8));
    // The click handlers run long after this function has returned, so they hold the loader as a
    // Ref and test it before use.
    Ref<SceneLoader> loader(cam->addComponent<SceneLoader>());
    kit::backdrop(s, "Chooser/chooser_bg");

    GameObject* canvas = kit::canvas(s, "Canvas", 10);
    GameObject* ribbon = kit::image(s, canvas, "Title", "UI/title_ribbon", {1200, 200}, {0, 420, 0});
    ribbon->getComponent<Image>()->raycastTarget = false;
    kit::text(s, ribbon, "Label", title, 84, {1000, 120}, {0, 8, 0}, Color::white());
    GameObject* panel = kit::image(s, canvas, "Message", "Story/words", {1400, 300}, {0, -40, 0});
    panel->getComponent<Image>()->raycastTarget = false;
    kit::text(s, panel, "Label", message, 60, {1300, 220}, {}, Color::rgb(0x17324D));
    kit::button(s, canvas, "Back", "UI/button_back", {300, 300}, {0, -450, 0}, [loader, back] {
        if (loader) loader->openScene(back);
    });
    // Both buttons do the same, but only this one is tagged "BackButton", the tag by which the
    // back key finds its button.
    kit::cornerButton(s, canvas, "BackButton", "UI/button_back", 190, SetUIForScreen::Position::upLeft, 0.3f, 0.3f,
                      [loader, back] {
                          if (loader) loader->openScene(back);
                      })
        ->gameObject()
        .tag = "BackButton";
    kit::loadingScreen(s);
}

} // namespace

void buildAreaPlaceholder(Scene& s, const std::string& areaName) {
    comingSoon(s, areaName, "The fish here are still getting ready. Come back soon!", "LevelChooser");
}

} // namespace ld
