/*
 * Lays out one test screen: sprites placed in the world first, then a canvas with a title, a
 * counting button and four corner images. The button's state lives in a shared counter that its
 * listener owns, and a press updates the log, the label, the dot and the colour together. Nothing
 * here opens another scene.
 */
#include "scenes/ShowcaseScene.h"

#include "core/Log.h"
#include "core/UI.h"
#include "scenes/SceneKit.h"
#include "shell/SetUIForScreen.h"

#include <memory>

namespace ld {

namespace {

using Corner = SetUIForScreen::Position;

// The two constants use different units. With 100 UI pixels to a world unit, this margin is 30
// pixels and the image below is 1.6 units wide.
constexpr float kCornerMargin = 0.3f; // world units from both edges
constexpr float kCornerSize = 160;    // UI pixels

void cornerImage(Scene& s, GameObject* canvas, const std::string& name, const std::string& art,
                 Corner corner) {
    GameObject* o = kit::image(s, canvas, name, art, {kCornerSize, kCornerSize});
    o->getComponent<Image>()->raycastTarget = false;
    auto* place = o->addComponent<SetUIForScreen>();
    place->setPosition = corner;
    place->distanceX = kCornerMargin;
    place->distanceY = kCornerMargin;
}

} // namespace

void buildShowcase(Scene& s) {
    kit::mainCamera(s, Color::rgb(0x1F6FA8));

    // ---- the world: plain, turned and mirrored sprites ----
    kit::sprite(s, nullptr, "Fish1", "Fish/fish1_body", {-7.5f, 2.4f, 0}, 5)->setLocalScale({2.2f, 2.2f, 1});
    GameObject* turned = kit::sprite(s, nullptr, "Fish5Turned", "Fish/fish5_body", {-7.0f, -2.6f, 0}, 5);
    turned->setLocalScale({2.2f, 2.2f, 1});
    turned->setLocalEulerAngles({0, 0, 30});
    // The art faces right; a negative x scale makes this one swim the other way.
    kit::sprite(s, nullptr, "Fish1Mirrored", "Fish/fish1_body", {7.5f, 2.4f, 0}, 5)
        ->setLocalScale({-2.2f, 2.2f, 1});
    kit::sprite(s, nullptr, "Chest", "a_opened_chest", {7.0f, -3.0f, 0}, 4)->setLocalScale({1.8f, 1.8f, 1});
    const Vec3 bubbles[] = {{-4.2f, -4.6f, 0}, {-3.6f, -3.4f, 0}, {4.0f, 0.2f, 0}, {4.6f, 1.3f, 0}};
    for (const Vec3& at : bubbles)
        kit::sprite(s, nullptr, "Bubble", "Effects/bubble", at, 6)->setLocalScale({1.8f, 1.8f, 1});

    // ---- the canvas: a label, a button, the corners ----
    GameObject* canvas = kit::canvas(s, "Canvas", 10);
    GameObject* ribbon = kit::image(s, canvas, "Title", "UI/status_bar", {1200, 220}, {0, 330, 0});
    ribbon->getComponent<Image>()->raycastTarget = false;
    // The dotted capital İ, the plain I and the cedillas: letters a plain Latin font lacks.
    kit::text(s, ribbon, "Label", "ÇİZGİ IŞIK", 110, {1100, 160}, {0, 8, 0}, Color::white());

    // Built without a click handler, because the handler needs the button itself and the children
    // that are made after it.
    Button* button = kit::button(s, canvas, "ShowcaseButton", "UI/panel", {560, 260}, {0, -260, 0}, nullptr);
    Text* count = kit::text(s, &button->gameObject(), "Count", "Presses: 0", 72, {500, 110}, {0, 10, 0});
    GameObject* pressed =
        kit::image(s, &button->gameObject(), "Pressed", "UI/dot_on", {70, 70}, {230, 100, 0});
    pressed->getComponent<Image>()->raycastTarget = false;
    pressed->setActive(false);

    // The count must outlast this function, so the listener keeps it alive through its copy of the
    // shared pointer. It starts at zero with each build of the scene.
    auto presses = std::make_shared<int>(0);
    Ref<Text> countRef(count);
    Ref<GameObject> pressedRef(pressed);
    Ref<Button> self(button);
    button->addListener([presses, countRef, pressedRef, self] {
        // Counted up before it is used, so the first press reads 1. Press 3 is odd and turns the
        // button yellow, press 4 turns it white again, and the dot stays on throughout.
        const int n = ++*presses;
        debugLog("ShowcaseButton pressed " + std::to_string(n));
        if (countRef) countRef->text = "Presses: " + std::to_string(n);
        if (pressedRef) pressedRef->setActive(true);
        // Ref is tested here as for the label and the dot, since the listener holds no ownership
        // of these objects.
        if (self)
            if (auto* img = self->gameObject().getComponent<Image>())
                img->color = n % 2 ? Color::rgb(0xFFD23F) : Color::white();
    });

    cornerImage(s, canvas, "CornerUpLeft", "UI/coin", Corner::upLeft);
    cornerImage(s, canvas, "CornerUpRight", "UI/icon_fish", Corner::upRight);
    cornerImage(s, canvas, "CornerDownLeft", "UI/lock", Corner::downLeft);
    cornerImage(s, canvas, "CornerDownRight", "UI/chest_closed", Corner::downRight);
}

} // namespace ld
