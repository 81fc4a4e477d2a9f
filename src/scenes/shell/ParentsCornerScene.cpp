/*
 * Builds the grown-ups' corner, the resting screen and the gate as object trees, and wires their
 * buttons to the controllers that do the work. buildParentsCorner() makes the
 * ParentsCornerController first; settings(), progress() and question() then fill its fields with
 * the labels and buttons they create. The button callbacks hold a Ref and test it before use, so a
 * press after the target is gone does nothing. buildSeeYouLater() lays a closed gate over a tinted
 * background and leaves for the corner only through the gate's onPassed.
 */
#include "scenes/shell/ParentsCornerScene.h"

#include "audio/SoundAndMusicController.h"
#include "audio/SoundManager.h"
#include "core/Animation.h"
#include "core/Audio.h"
#include "core/Engine.h"
#include "core/Resources.h"
#include "core/Sprite.h"
#include "core/UI.h"
#include "progress/GameLanguage.h"
#include "progress/Keys.h"
#include "scenes/SceneKit.h"
#include "scenes/ShellKit.h"
#include "shell/GrownUpGate.h"
#include "shell/ParentsCornerController.h"
#include "shell/PlayTimeController.h"
#include "shell/SceneLoader.h"
#include "shell/ScreenVoice.h"

#include <algorithm>
#include <string>
#include <string_view>

namespace ld {

namespace {

using Corner = SetUIForScreen::Position;

const Color kInk = Color::rgb(0x17324D);
const Color kDim{0.02f, 0.1f, 0.2f, 0.6f};

// For pictures that only decorate: they stop taking taps, which then reach whatever lies under
// them. An object without an Image is left as it is.
void quiet(GameObject* o) {
    if (auto* img = o->getComponent<Image>()) img->raycastTarget = false;
}

// The picture behind everything, grown to cover the widest screens too.
void cover(Scene& s, const std::string& path, Color tint = Color::white()) {
    GameObject* back = kit::backdrop(s, path);
    // Pixels become world units at 100 to one, with 0.4 to spare. A view 2400 wide gives 24.4,
    // below 34, so the scale stays 1; 3600 gives 36.4 and a scale of about 1.07. Both axes take
    // the same scale, so the picture keeps its shape.
    const float wide = kit::viewSize().x / 100.0f + 0.4f;
    const float scale = std::max(1.0f, wide / 34.0f);
    back->setLocalScale({scale, scale, 1});
    if (auto* r = back->getComponent<SpriteRenderer>()) r->color = tint;
}

// A voice line once the scene runs (the audio object of an earlier scene is found by then).
// The screen's words, spoken as it opens.
void speakOnStart(Scene& s, const std::string& path) {
    auto* voice = s.createObject("Voice")->addComponent<ScreenVoice>();
    voice->line = path;
    voice->delay = 0;
}

// The "on" button of a setting with its "off" face (child 0) over it; the controller
// shows the one that holds.
Button* settingSwitch(Scene& s, GameObject* parent, const std::string& name, const std::string& art, float x, float y,
                      std::function<void()> toggle) {
    // The toggle is copied into the first button and moved into the second. This order must stay,
    // since the moved-from function may be empty.
    Button* on = kit::button(s, parent, name, "UI/button_" + art + "_on", {210, 210}, {x, y, 0}, toggle);
    Button* off = kit::button(s, &on->gameObject(), name + "Off", "UI/button_" + art + "_off", {210, 210}, {},
                              std::move(toggle));
    // The off face starts out of play: the disabled tint has alpha 0, it cannot be pressed, and
    // taps pass through it to the on button beneath. Bringing it up takes both interactable and
    // raycastTarget.
    off->disabledTint = Color{1, 1, 1, 0};
    off->setInteractable(false);
    off->gameObject().getComponent<Image>()->raycastTarget = false;
    return on;
}

GameObject* panel(Scene& s, GameObject* canvas, const std::string& name, float x, const std::string& title) {
    // Places count from the middle: a panel at x 490 covers 40 to 940 and its twin at -490 covers
    // -940 to -40, which leaves 80 between them.
    GameObject* p = kit::image(s, canvas, name, "UI/panel", {900, 1180}, {x, -70, 0});
    quiet(p);
    kit::text(s, p, "Title", title, 72, {860, 110}, {0, 460, 0}, kInk);
    return p;
}

void settings(Scene& s, GameObject* canvas, ParentsCornerController& corner) {
    GameObject* p = panel(s, canvas, "SettingsPanel", -490, uiText("corner.sound"));
    Ref<ParentsCornerController> c(&corner);

    GameObject* holder = s.createObject("SoundAndMusicController");
    auto* sm = holder->addComponent<SoundAndMusicController>();
    Ref<SoundAndMusicController> smRef(sm);
    // Its greeting is the corner's own line.
    sm->clip1 = loadClip("Sounds_Corner/corner_" + std::to_string(prefs().getInt(std::string(keys::kGameCharacter))));
    sm->musicBtn = Ref<Button>(settingSwitch(s, p, "MusicButton", "music", -150, 315, [smRef] {
        if (smRef) smRef->setMusic();
    }));
    sm->soundBtn = Ref<Button>(settingSwitch(s, p, "SoundButton", "sound", 150, 315, [smRef] {
        if (smRef) smRef->setSound();
    }));

    kit::text(s, p, "LanguageTitle", uiText("corner.language"), 64, {860, 90}, {0, 160, 0}, kInk);
    const struct {
        const char* name;
        const char* art;
        const char* label;
        std::string_view value;
        float x;
    } flags[] = {{"EnglishButton", "Corner/flag_en", "corner.english", kEnglish, -200},
                 {"TurkishButton", "Corner/flag_tr", "corner.turkish", kTurkish, 200}};
    // The bound is written out: a third language needs a new row, a higher bound and a slot in
    // languageButtons.
    for (std::size_t i = 0; i < 2; ++i) {
        // Each callback captures its own copy of the string, so it does not depend on the table,
        // which is gone once this function returns.
        const std::string value(flags[i].value);
        Button* b = kit::button(s, p, flags[i].name, flags[i].art, {280, 186}, {flags[i].x, 15, 0}, [c, value] {
            if (c) c->chooseLanguage(value);
        });
        kit::text(s, &b->gameObject(), "Label", uiText(flags[i].label), 52, {320, 70}, {0, -135, 0}, kInk);
        corner.languageButtons[i] = Ref<GameObject>(&b->gameObject());
    }

    GameObject* clock = kit::image(s, p, "Clock", "Corner/clock", {110, 110}, {-330, -240, 0});
    quiet(clock);
    kit::text(s, p, "PlayTimeTitle", uiText("corner.playTime"), 60, {640, 90}, {60, -240, 0}, kInk);
    for (std::size_t i = 0; i < ParentsCornerController::kLimits.size(); ++i) {
        // The callback passes the place in kLimits, not the minutes, while the button's name uses
        // the minutes. The label does too, except for 0, which shows a word in a smaller font.
        const int minutes = ParentsCornerController::kLimits[i];
        // Four limits would sit at -300, -100, 100 and 300, centred in the panel; another count
        // needs another start value.
        const float x = -300.0f + 200.0f * static_cast<float>(i);
        const int index = static_cast<int>(i);
        Button* b = kit::button(s, p, "Limit" + std::to_string(minutes), "MoreGames/button_answer", {180, 180},
                                {x, -405, 0}, [c, index] {
                                    if (c) c->chooseLimit(index);
                                });
        kit::text(s, &b->gameObject(), "Label", minutes == 0 ? uiText("corner.off") : std::to_string(minutes),
                  minutes == 0 ? 48 : 80, {160, 120}, {0, 10, 0}, Color::white());
        corner.limitButtons[i] = Ref<GameObject>(&b->gameObject());
    }
}

void progress(Scene& s, GameObject* canvas, ParentsCornerController& corner) {
    GameObject* p = panel(s, canvas, "ProgressPanel", 490, uiText("corner.progress"));
    Ref<ParentsCornerController> c(&corner);
    for (int a = 0; a < ParentsCornerController::kAreaCount; ++a) {
        // The first row is at 350 and the fourth at -100. A fifth would land on -250, the height
        // of the coin line below, so more areas need a smaller step.
        const float y = 350.0f - 150.0f * static_cast<float>(a);
        GameObject* row = Scene::createChild(*p, "Area" + std::to_string(a + 1));
        row->setLocalPosition({0, y, 0});
        GameObject* badge = kit::image(s, row, "Badge", "MoreGames/button_answer", {120, 120}, {-340, 0, 0});
        quiet(badge);
        kit::text(s, badge, "Number", std::to_string(a + 1), 70, {100, 90}, {0, 6, 0}, Color::white());
        quiet(kit::image(s, row, "FishIcon", "UI/icon_fish", {110, 110}, {-170, 0, 0}));
        // The text is only a start value; nothing here reads the progress. The label goes into the
        // slot of its area counted from 0, though the badge shows the number counted from 1.
        corner.fishCounts[static_cast<std::size_t>(a)] = Ref<Text>(kit::text(s, row, "Fish", "0/10", 64, {200, 90},
                                                                             {-20, 0, 0}, kInk));
        quiet(kit::image(s, row, "ObjectIcon", "UI/icon_object", {110, 110}, {150, 0, 0}));
        corner.objectCounts[static_cast<std::size_t>(a)] = Ref<Text>(kit::text(s, row, "Objects", "0/3", 64, {170, 90},
                                                                               {290, 0, 0}, kInk));
    }
    quiet(kit::image(s, p, "CoinIcon", "UI/coin", {110, 110}, {-170, -250, 0}));
    corner.coinCount = Ref<Text>(kit::text(s, p, "Coins", "0", 64, {300, 90}, {20, -250, 0}, kInk));

    kit::button(s, p, "ResetButton", "Corner/button_reset", {200, 200}, {-200, -415, 0}, [c] {
        if (c) c->askReset();
    });
    Button* back = kit::button(s, p, "BringBackButton", "Corner/button_bringback", {200, 200}, {200, -415, 0}, [c] {
        if (c) c->askBringBack();
    });
    corner.bringBackButton = Ref<GameObject>(&back->gameObject());
}

// Order 30 puts the question above the corner's canvas at 10. One box serves both questions: the
// yes and no buttons are shared, so which question was asked has to be remembered by the
// controller.
void question(Scene& s, ParentsCornerController& corner) {
    GameObject* canvas = kit::canvas(s, "ConfirmCanvas", 30);
    const Vec2 view = kit::viewSize();
    // Reaches 4 pixels past the view on each side. It is not passed to quiet(), so it catches the
    // taps that miss the buttons and keeps them from the panels beneath.
    GameObject* dim = kit::image(s, canvas, "ConfirmPanel", "", {view.x + 8, view.y + 8}, {}, kDim);
    GameObject* box = kit::image(s, dim, "ConfirmBox", "MoreGames/gate_panel", {1200, 900});
    quiet(box);
    GameObject* reset = kit::image(s, box, "ResetPicture", "Corner/button_reset", {300, 300}, {0, 150, 0});
    GameObject* bring = kit::image(s, box, "BringBackPicture", "Corner/button_bringback", {300, 300}, {0, 150, 0});
    quiet(reset);
    quiet(bring);
    // The question in the box's title band, shown with its picture.
    kit::text(s, reset, "Question", uiText("corner.ask.reset"), 72, {1000, 110}, {0, 240, 0}, Color::white());
    kit::text(s, bring, "Question", uiText("corner.ask.bringBack"), 72, {1000, 110}, {0, 240, 0}, Color::white());
    Ref<ParentsCornerController> c(&corner);
    kit::button(s, box, "YesButton", "Corner/button_yes", {260, 260}, {-260, -220, 0}, [c] {
        if (c) c->confirm();
    });
    // The back key answers no.
    kit::button(s, box, "NoButton", "Corner/button_no", {260, 260}, {260, -220, 0},
                [c] {
                    if (c) c->cancel();
                })
        ->gameObject()
        .tag = "CloseButton";
    corner.confirmPanel = Ref<GameObject>(dim);
    corner.resetPicture = Ref<GameObject>(reset);
    corner.bringBackPicture = Ref<GameObject>(bring);
    dim->setActive(false);
}

} // namespace

// The gate belongs to the scene, so the returned pointer is not the caller's to delete. A caller
// that needs it later keeps a Ref, as buildSeeYouLater() does.
GrownUpGate* addGrownUpGate(Scene& s, std::function<void()> onPassed) {
    GameObject* canvas = kit::canvas(s, "GateCanvas", 40);
    GameObject* root = Scene::createChild(*canvas, "GrownUpGate");
    // The component sits on root, which stays active; only the layer below it is hidden at the
    // end. openGate() is therefore called on a component whose own object is active.
    auto* gate = root->addComponent<GrownUpGate>();
    Ref<GrownUpGate> self(gate);
    const Vec2 view = kit::viewSize();
    GameObject* dim = kit::image(s, root, "GatePanel", "", {view.x + 8, view.y + 8}, {}, kDim);
    GameObject* box = kit::image(s, dim, "GateBox", "MoreGames/gate_panel", {1500, 1100}, {0, -20, 0});
    quiet(box);
    quiet(kit::image(s, box, "Lock", "UI/lock", {130, 130}, {-560, 446, 0}));
    kit::text(s, box, "Title", uiText("gate.title"), 84, {900, 130}, {0, 446, 0}, Color::white());
    kit::button(s, box, "CloseGate", "MoreGames/button_close", {170, 170}, {660, 446, 0},
                [self] {
                    if (self) self->closeGate();
                })
        ->gameObject()
        .tag = "CloseButton";
    GameObject* dots = Scene::createChild(*box, "Steps");
    dots->setLocalPosition({0, 290, 0});
    // Two steps sit at -50 and 50, centred. Each unlit dot holds its lit picture as a child of the
    // same size, so showing or hiding that child is enough to change the step.
    for (int i = 0; i < GrownUpGate::kQuestionCount; ++i) {
        GameObject* off = kit::image(s, dots, "Step" + std::to_string(i + 1), "UI/dot_off", {70, 70},
                                     {-50.0f + 100.0f * static_cast<float>(i), 0, 0});
        quiet(off);
        quiet(kit::image(s, off, "Lit", "UI/dot_on", {70, 70}));
    }
    gate->progressDots = Ref<GameObject>(dots);
    gate->question = Ref<Text>(kit::text(s, box, "Question", "10 + 10", 170, {1200, 200}, {0, 90, 0}, kInk));
    for (int i = 0; i < GrownUpGate::kAnswerCount; ++i) {
        // Four answers would sit at -495, -165, 165 and 495; buttons 270 wide in steps of 330
        // leave 60 between them.
        const float x = -495.0f + 330.0f * static_cast<float>(i);
        Button* b = kit::button(s, box, "Answer" + std::to_string(i + 1), "MoreGames/button_answer", {270, 270},
                                {x, -280, 0}, [self, i] {
                                    if (self) self->answer(i);
                                });
        gate->answers[static_cast<std::size_t>(i)] = Ref<Text>(kit::text(s, &b->gameObject(), "Label", "", 120,
                                                                         {240, 160}, {0, 16, 0}, Color::white()));
    }
    gate->voicePath = "Sounds_Corner/gate_";
    gate->onPassed = std::move(onPassed);
    dim->setActive(false);
    return gate;
}

void buildParentsCorner(Scene& s) {
    kit::audio(s);
    GameObject* cam = kit::mainCamera(s, Color::rgb(0x3FA3D8));
    Ref<SceneLoader> loader(cam->addComponent<SceneLoader>());
    cover(s, "Menu/menu_bg");

    GameObject* canvas = kit::canvas(s, "Canvas", 10);
    GameObject* ribbon = kit::image(s, canvas, "Title", "UI/title_ribbon", {1100, 180}, {0, 640, 0});
    quiet(ribbon);
    kit::text(s, ribbon, "Label", uiText("corner.title"), 80, {900, 110}, {0, 8, 0}, Color::white());
    kit::cornerButton(s, canvas, "BackButton", "UI/button_home", 190, Corner::upLeft, 0.3f, 0.3f,
                      [loader] {
                          if (loader) loader->openScene("Menu");
                      })
        ->gameObject()
        .tag = "BackButton";

    auto* corner = s.createObject("ParentsCorner")->addComponent<ParentsCornerController>();
    settings(s, canvas, *corner);
    progress(s, canvas, *corner);
    question(s, *corner);
    kit::loadingScreen(s);
}

void buildSeeYouLater(Scene& s) {
    kit::audio(s);
    GameObject* cam = kit::mainCamera(s, Color::rgb(0x24346B));
    Ref<SceneLoader> loader(cam->addComponent<SceneLoader>());
    cover(s, "Menu/menu_bg", Color{0.35f, 0.4f, 0.65f, 1});

    GameObject* canvas = kit::canvas(s, "Canvas", 10);
    quiet(kit::image(s, canvas, "Moon", "Corner/moon", {620, 620}, {0, 130, 0}));
    kit::text(s, canvas, "Title", uiText("rest.title"), 110, {1400, 160}, {0, -330, 0}, Color::white());

    GrownUpGate* gate = addGrownUpGate(s, [loader] {
        // The count is reset before the scene change is asked for, and even when the loader is
        // gone, so the corner does not open with the old count.
        PlayTimeController::resetCount(prefs());
        if (loader) loader->openScene(PlayTimeController::kCornerScene);
    });
    Ref<GrownUpGate> g(gate);
    // The only way on from here is the grown-ups' gate: the back key opens it too.
    kit::cornerButton(s, canvas, "GrownUpButton", "Corner/button_grownup", 150, Corner::upLeft, 0.3f, 0.3f,
                      [g] {
                          if (g) g->openGate();
                      })
        ->gameObject()
        .tag = "BackButton";
    speakOnStart(s, "Sounds_Corner/seeyou_");
    kit::loadingScreen(s);
}

} // namespace ld
