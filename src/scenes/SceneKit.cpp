/*
 * Assembles objects, their components and their settings into the pieces that scene builders
 * share, and hands back a pointer so that the caller can adjust the result. The small builders
 * feed the larger ones: a button starts as an image, and the loading screen is put together from a
 * canvas, images and a text. Where a parent can be given, null puts the new object at the root of
 * the scene. The audio and loading builders also fix the names and the nesting of their children.
 */
#include "scenes/SceneKit.h"

#include "audio/MusicManager.h"
#include "audio/SoundAndMusic.h"
#include "audio/SoundManager.h"
#include "core/Audio.h"
#include "core/Camera.h"
#include "core/Engine.h"
#include "core/Resources.h"
#include "core/Sprite.h"
#include "core/UIButton.h"
#include "core/UICanvas.h"
#include "core/UIImage.h"
#include "core/UIRectSize.h"
#include "core/UIText.h"
#include "level/OtherSounds.h"
#include "shell/LoadingController.h"
#include "shell/PlayTimeController.h"

namespace ld::kit {

// The height is fixed at 1536 UI pixels and only the width follows the screen: 1920 x 1080 gives
// 1536 * 1920 / 1080, about 2731. A screen height of zero would divide by zero, so the view is
// then taken as square.
Vec2 viewSize() {
    auto& e = Engine::current();
    const float h = 2 * 7.68f * 100;
    return {e.screenHeight() > 0 ? h * static_cast<float>(e.screenWidth()) / static_cast<float>(e.screenHeight()) : h,
            h};
}

GameObject* mainCamera(Scene& s, Color background) {
    GameObject* cam = s.createObject("Main Camera");
    cam->tag = "MainCamera";
    cam->setLocalPosition({0, 0, -10});
    cam->addComponent<Camera>()->background = background;
    return cam;
}

GameObject* sprite(Scene& s, GameObject* parent, const std::string& name, const std::string& path, Vec3 pos,
                   int order) {
    GameObject* o = parent ? Scene::createChild(*parent, name) : s.createObject(name);
    o->setLocalPosition(pos);
    auto* r = o->addComponent<SpriteRenderer>();
    r->sprite = loadSprite(path);
    r->sortingOrder = order;
    return o;
}

GameObject* canvas(Scene& s, const std::string& name, int order) {
    GameObject* c = s.createObject(name);
    c->addComponent<Canvas>()->sortingOrder = order;
    return c;
}

GameObject* image(Scene& s, GameObject* parent, const std::string& name, const std::string& path, Vec2 size,
                  Vec3 pos, Color color) {
    GameObject* o = parent ? Scene::createChild(*parent, name) : s.createObject(name);
    o->setLocalPosition(pos);
    o->addComponent<RectSize>(size.x, size.y);
    auto* img = o->addComponent<Image>();
    if (!path.empty()) img->sprite = loadSprite(path);
    img->color = color;
    return o;
}

Text* text(Scene& s, GameObject* parent, const std::string& name, const std::string& value, float fontSize,
           Vec2 size, Vec3 pos, Color color) {
    GameObject* o = parent ? Scene::createChild(*parent, name) : s.createObject(name);
    o->setLocalPosition(pos);
    o->addComponent<RectSize>(size.x, size.y);
    auto* t = o->addComponent<Text>();
    t->text = value;
    t->fontSize = fontSize;
    t->color = color;
    // Labels often lie over a button, so they take no part in hit tests and leave the press to
    // what is beneath.
    t->raycastTarget = false;
    return t;
}

Button* button(Scene& s, GameObject* parent, const std::string& name, const std::string& path, Vec2 size,
               Vec3 pos, std::function<void()> onClick) {
    GameObject* o = image(s, parent, name, path, size, pos);
    auto* b = o->addComponent<Button>();
    // With a null onClick the button has no listener yet; the caller can add one later, once the
    // objects it needs exist.
    if (onClick) b->addListener(std::move(onClick));
    return b;
}

GameObject* audio(Scene& s) {
    GameObject* root = s.createObject("SoundAndMusic");
    root->addComponent<SoundAndMusic>()->isPersistant = true;
    // It lives across scene loads, so the grown-ups' play-time count goes on in every scene.
    root->addComponent<PlayTimeController>();

    GameObject* sound = Scene::createChild(*root, "Sound");
    sound->addComponent<AudioSource>();
    auto* sm = sound->addComponent<SoundManager>();
    // The list keeps this order, with "Effects/click" at index 0, so a clip inserted anywhere but
    // at the end shifts the indices after it.
    for (const char* clip : {"Effects/click", "Effects/card_flip", "Effects/card_match", "Effects/card_mismatch",
                             "Effects/swim_up", "Effects/bump", "Effects/sort_ok", "Effects/sort_wrong"})
        sm->sounds.push_back(loadClip(clip));

    GameObject* music = Scene::createChild(*root, "Music");
    auto* msrc = music->addComponent<AudioSource>();
    msrc->loop = true;
    msrc->setVolume(0.2f);
    auto* mm = music->addComponent<MusicManager>();
    for (const char* clip : {"Music/main", "Music/minigame", "Music/endless"}) mm->musics.push_back(loadClip(clip));

    GameObject* other = Scene::createChild(*root, "Other");
    other->addComponent<AudioSource>();
    other->addComponent<OtherSounds>()->sounds.push_back(loadClip("Effects/stroke"));

    Scene::createChild(*root, "Sound&MusicManager")->addComponent<AudioSource>();
    return root;
}

GameObject* loadingScreen(Scene& s) {
    GameObject* loading = canvas(s, "Loading", 100);
    loading->addComponent<LoadingController>();
    const Vec2 view = viewSize();
    // Kept to its proportions and a little taller than the view: wide screens see the
    // picture's mirrored sides, a 4:3 screen its middle.
    const float grow = (view.y + 4) / 1536.0f;
    // Since view.y is 1536, grow is 1540 / 1536, and the picture becomes about 3850 x 1540, two
    // pixels over the view at top and bottom.
    GameObject* bg = image(s, loading, "LoadingBackground", "UI/loading_bg", {3840 * grow, 1536 * grow});
    // Only the picture and the bar start switched off; the canvas object stays active, and with it
    // the LoadingController.
    bg->setActive(false);
    GameObject* row = Scene::createChild(*loading, "LoadingBar");
    row->setLocalPosition({0, -420, 0});
    row->setActive(false);
    GameObject* track = image(s, row, "Track", "UI/loading_bar", {1600, 100});
    GameObject* marker = image(s, track, "Marker", "UI/loading_marker", {160, 110}, {-760, 60, 0});
    marker->getComponent<Image>()->raycastTarget = false;
    // An empty object that marks the far end of the marker's way. Both are children of the track
    // and share its coordinates, so the run from -760 to 760 is 1520 pixels and stops 40 short of
    // each end of the 1600-pixel track.
    Scene::createChild(*track, "End")->setLocalPosition({760, 60, 0});
    text(s, row, "Percent", "0%", 64, {400, 90}, {0, -110, 0}, Color::white());
    return loading;
}

} // namespace ld::kit
