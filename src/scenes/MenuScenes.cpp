#include "scenes/MenuScenes.h"

#include "audio/SoundAndMusicController.h"
#include "audio/SoundManager.h"
#include "audio/VoiceLines.h"
#include "core/Animation.h"
#include "core/Engine.h"
#include "core/Resources.h"
#include "core/Tween.h"
#include "core/UI.h"
#include "progress/Keys.h"
#include "scenes/SceneKit.h"
#include "scenes/ShellKit.h"
#include "scenes/moregames/MoreGamesPanels.h"
#include "scenes/shell/ParentsCornerScene.h"
#include "shell/CharacterChooser.h"
#include "shell/GrownUpGate.h"
#include "shell/MenuAnimController.h"
#include "shell/SceneLoader.h"
#include "shell/ScreenVoice.h"

#include <cmath>

namespace ld {

namespace {

using Corner = SetUIForScreen::Position;

std::string characterSuffix() { return std::to_string(prefs().getInt(std::string(keys::kGameCharacter))); }

// A slow up-and-down float for an element that should look alive (the logo, the cards).
void bob(GameObject& o, float amplitude, float rate, float phase) {
    auto* a = o.addComponent<Animator>();
    const float home = o.localPosition().y;
    a->onUpdate = [home, amplitude, rate, t = phase](Animator& an, float dt) mutable {
        t += dt * rate;
        Vec3 p = an.gameObject().localPosition();
        p.y = home + std::sin(t) * amplitude;
        an.gameObject().setLocalPosition(p);
    };
}

// A setting switch: the "on" button with its "off" face (child 0) lying over it. The off
// face is fully transparent while it is not the press target, so only one face shows.
Button* settingSwitch(Scene& s, GameObject* canvas, const std::string& name, const std::string& art, float marginX,
                      std::function<void()> toggle) {
    Button* on = kit::cornerButton(s, canvas, name, "UI/button_" + art + "_on", 190, Corner::upRight, marginX, 0.3f,
                                   toggle);
    Button* off = kit::button(s, &on->gameObject(), name + "Off", "UI/button_" + art + "_off", {190, 190}, {},
                              std::move(toggle));
    off->disabledTint = Color{1, 1, 1, 0};
    // As the scene starts: the setting is on (the controller corrects it from the store).
    off->setInteractable(false);
    off->gameObject().getComponent<Image>()->raycastTarget = false;
    return on;
}

// The crab on the sand scuttles a little way to one side, its legs a-wobble.
void crabScuttle(AnimationPlayer& p, Vec3 home) {
    GameObject* crab = &p.gameObject();
    const Vec3 to{home.x + random().range(-1.6f, 1.6f), home.y, home.z};
    Tween::moveLocalTo(crab, to, {.time = 0.9f, .easing = Ease::easeInOutQuad});
    Tween::shakeScale(crab, {0.1f, 0.12f, 0}, 0.9f);
}

// The jellyfish pulses upwards, then sinks slowly back to where it floats.
void jellyPulse(AnimationPlayer& p, Vec3 home) {
    GameObject* jelly = &p.gameObject();
    Ref<GameObject> me(jelly);
    Tween::shakeScale(jelly, {0.08f, 0.16f, 0}, 0.7f);
    Tween::moveLocalTo(jelly, home + Vec3{0, 1.3f, 0},
                       {.time = 1.1f, .easing = Ease::easeOutQuad, .onComplete = [me, home] {
                            if (me) Tween::moveLocalTo(me.get(), home, {.time = 2.2f, .easing = Ease::easeInOutSine});
                        }});
}

} // namespace

void buildMenu(Scene& s) {
    // The audio object first: a copy that this scene brings along drops out before the
    // switches look for "Sound".
    kit::audio(s);
    GameObject* cam = kit::mainCamera(s, Color::rgb(0x3FA3D8));
    Ref<SceneLoader> loader(cam->addComponent<SceneLoader>());
    kit::backdrop(s, "Menu/menu_bg");

    GameObject* fishGroup = s.createObject("FishGroup");
    kit::swimmingFish(s, *fishGroup, 1, {-7.0f, 1.6f}, 1.4f, 1.3f);
    kit::swimmingFish(s, *fishGroup, 2, {9.0f, -1.2f}, -1.0f, 1.2f);
    kit::swimmingFish(s, *fishGroup, 5, {3.0f, 4.4f}, 0.8f, 1.1f);
    kit::swimmingFish(s, *fishGroup, 8, {-12.0f, -3.6f}, 1.7f, 1.1f);
    kit::swimmingFish(s, *fishGroup, 6, {14.0f, 2.8f}, -1.2f, 1.0f);

    const Vec3 crabHome{-9.2f, -6.1f, 0};
    GameObject* crab = kit::sprite(s, nullptr, "Crab", "Menu/crab", crabHome, 5);
    auto* crabClip = crab->addComponent<AnimationPlayer>();
    crabClip->clip = [crabHome](AnimationPlayer& p) { crabScuttle(p, crabHome); };
    const Vec3 jellyHome{9.6f, -0.6f, 0};
    GameObject* jelly = kit::sprite(s, nullptr, "Jellyfish", "Menu/jellyfish", jellyHome, 5);
    auto* jellyClip = jelly->addComponent<AnimationPlayer>();
    jellyClip->clip = [jellyHome](AnimationPlayer& p) { jellyPulse(p, jellyHome); };

    GameObject* menu = s.createObject("MenuAnim");
    auto* anim = menu->addComponent<MenuAnimController>();
    anim->fishGroup = Ref<GameObject>(fishGroup);
    anim->anim1 = Ref<AnimationPlayer>(crabClip);
    anim->anim3 = Ref<AnimationPlayer>(jellyClip);

    GameObject* canvas = kit::canvas(s, "Canvas", 10);
    GameObject* logo = kit::image(s, canvas, "Logo", "Splash/logo", {1040, 520}, {0, 430, 0});
    logo->getComponent<Image>()->raycastTarget = false;
    bob(*logo, 14, 1.6f, 0);
    kit::button(s, canvas, "PlayButton", "UI/button_play", {440, 440}, {0, -170, 0}, [loader] {
        if (loader) loader->openScene("CharacterChooser");
    });
    kit::button(s, canvas, "AquariumButton", "UI/button_aquarium", {270, 270}, {470, -300, 0}, [loader] {
        if (loader) loader->openScene("Aquarium");
    });
    // The fish book: its voice says what it is as the book opens.
    kit::button(s, canvas, "FishBookButton", "UI/button_book", {320, 320}, {-790, 10, 0}, [loader] {
        playVoiceLine("Sounds_Intro/book_");
        if (loader) loader->openScene("FishBook");
    });
    // Shown once the internet check has passed; it leads to the grown-ups' question.
    Button* moreGames = kit::button(s, canvas, "MoreGamesButton", "MoreGames/button_more_games", {270, 270},
                                    {-470, -300, 0}, nullptr);

    GameObject* settings = s.createObject("SoundAndMusicController");
    auto* sm = settings->addComponent<SoundAndMusicController>();
    Ref<SoundAndMusicController> smRef(sm);
    Button* music = settingSwitch(s, canvas, "MusicButton", "music", 0.3f, [smRef] {
        if (smRef) smRef->setMusic();
    });
    Button* sound = settingSwitch(s, canvas, "SoundButton", "sound", 0.3f + 1.9f + 0.3f, [smRef] {
        if (smRef) smRef->setSound();
    });
    sm->musicBtn = Ref<Button>(music);
    sm->soundBtn = Ref<Button>(sound);
    sm->clip1 = loadClip(std::string(voice::kHello1) + characterSuffix());
    sm->clip2 = loadClip(std::string(voice::kHello2) + characterSuffix());

    addMoreGames(s, *moreGames);

    // The grown-ups' corner: a small button in the top-left corner, behind the gate.
    GrownUpGate* grownUpGate = addGrownUpGate(s, [loader] {
        if (loader) loader->openScene("ParentsCorner");
    });
    Ref<GrownUpGate> gateRef(grownUpGate);
    kit::cornerButton(s, canvas, "GrownUpButton", "Corner/button_grownup", 150, Corner::upLeft, 0.3f, 0.3f, [gateRef] {
        if (gateRef) gateRef->openGate();
    });
    // End of the grown-ups' corner.

    kit::loadingScreen(s);
}

void buildCharacterChooser(Scene& s) {
    kit::audio(s);
    kit::mainCamera(s, Color::rgb(0x3FA3D8));
    kit::backdrop(s, "Menu/menu_bg");

    GameObject* chooserObj = s.createObject("CharacterChooser");
    auto* loader = chooserObj->addComponent<SceneLoader>();
    auto* chooser = chooserObj->addComponent<CharacterChooser>();
    Ref<SceneLoader> leave(loader);
    Ref<CharacterChooser> pick(chooser);

    GameObject* canvas = kit::canvas(s, "Canvas", 10);
    GameObject* ribbon = kit::image(s, canvas, "Title", "UI/title_ribbon", {1200, 200}, {0, 590, 0});
    ribbon->getComponent<Image>()->raycastTarget = false;
    kit::text(s, ribbon, "Label", uiText("chooser.who_dives"), 84, {1000, 120}, {0, 8, 0}, Color::white());
    ribbon->addComponent<ScreenVoice>()->line = std::string(voice::kCharacters);

    struct Card {
        const char* name;
        const char* card;
        const char* diver;
        float x;
        float phase;
        std::function<void()> choose;
    };
    const Card cards[] = {
        {"BoyButton", "Chooser/card_boy", "Diver/boy_preview", -440, 0.0f, [pick] { if (pick) pick->selectBOY(); }},
        {"GirlButton", "Chooser/card_girl", "Diver/girl_preview", 440, 1.6f,
         [pick] { if (pick) pick->selectGIRL(); }},
    };
    for (const Card& c : cards) {
        Button* b = kit::button(s, canvas, c.name, c.card, {720, 800}, {c.x, -90, 0}, c.choose);
        // Tilted as it is, the diver (fins and all) keeps inside the card's window.
        GameObject* d = kit::image(s, &b->gameObject(), "Diver", c.diver, {540, 293}, {0, 40, 0});
        d->getComponent<Image>()->raycastTarget = false;
        d->setLocalEulerAngles({0, 0, 12});
        bob(b->gameObject(), 16, 1.8f, c.phase);
    }
    kit::cornerButton(s, canvas, "BackButton", "UI/button_back", 190, Corner::upLeft, 0.3f, 0.3f, [leave] {
        if (leave) leave->openScene("Menu");
    })->gameObject().tag = "BackButton";

    kit::loadingScreen(s);
}

} // namespace ld
