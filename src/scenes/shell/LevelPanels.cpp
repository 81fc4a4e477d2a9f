#include "scenes/shell/LevelPanels.h"

#include "audio/VoiceLines.h"
#include "core/Camera.h"
#include "core/Engine.h"
#include "core/Resources.h"
#include "core/UI.h"
#include "level/LevelStatusController.h"
#include "scenes/SceneKit.h"
#include "scenes/level/FishCard.h"
#include "shell/SceneLoader.h"
#include "shell/SetUIForScreen.h"
#include "shell/UIPanelController.h"

namespace ld {

namespace {

const Color kInk = Color::rgb(0x17324D);

// The status bar's three counters, UI pixels. A pop (the level status's `biggerScale`)
// scales a counter's label to 1.5 about its box's middle: the box's left edge then moves
// a quarter of the box's width towards the icon, and a left-aligned "10/10" (about 141
// pixels at this size) reaches 1.5 times as far to the right. The numbers below keep the
// popped label clear of its own icon and of the next counter's.
constexpr float kBarWidth = 1100;
constexpr float kCounterStep = 360;
constexpr float kCounterIcon = 110;
constexpr float kCounterIconX = -95;
constexpr float kCounterLabelW = 150;
constexpr float kCounterLabelX = 90;
constexpr float kCounterFont = 60;

GameObject* panel(Scene& s, GameObject* container, const std::string& name, const std::string& title) {
    GameObject* p = kit::image(s, container, name, "UI/panel", {1200, 800});
    kit::text(s, p, "Title", title, 96, {1000, 160}, {0, 230, 0}, kInk);
    p->setActive(false);
    return p;
}

GameObject* statusBar(Scene& s, GameObject* canvas, LevelStatusController*& level, Text*& coinLabel) {
    GameObject* status = kit::image(s, canvas, "GameStatus", "UI/status_bar", {kBarWidth, 190});
    level = status->addComponent<LevelStatusController>();
    auto counter = [&](const std::string& name, const std::string& icon, float x, const std::string& value) {
        GameObject* c = Scene::createChild(*status, name);
        c->setLocalPosition({x, 0, 0});
        GameObject* ic = kit::image(s, c, "Icon", icon, {kCounterIcon, kCounterIcon}, {kCounterIconX, 0, 0});
        Scene::createChild(*ic, "Target");
        GameObject* glow = kit::image(s, c, "Highlight", "UI/counter_highlight", {300, 170});
        glow->getComponent<Image>()->raycastTarget = false;
        glow->setActive(false);
        Text* label = kit::text(s, c, "Label", value, kCounterFont, {kCounterLabelW, 100}, {kCounterLabelX, 0, 0},
                                Color::white());
        // The number starts at the box's left edge, so that it grows away from the icon.
        label->alignment = DrawText::Align::left;
        label->wrap = false;
        return label;
    };
    level->objectCountText = Ref<Text>(counter("ObjectCounter", "UI/icon_object", -kCounterStep, "0/3"));
    level->fishCountText = Ref<Text>(counter("FishCounter", "UI/icon_fish", 0, "0/10"));
    coinLabel = counter("CoinCounter", "UI/coin", kCounterStep, "0");
    status->addComponent<SetUIForScreen>()->setPosition = SetUIForScreen::Position::upLeft;
    return status;
}

} // namespace

void addStatusAndPanels(LevelParts& parts) {
    Scene& s = parts.scene;
    GameObject* canvas = kit::canvas(s, "Canvas", 10);
    parts.canvas = canvas;
    statusBar(s, canvas, parts.status, parts.coinLabel);

    Button* pause = kit::button(s, canvas, "PauseButton", "UI/button_pause", {170, 170}, {}, nullptr);
    pause->gameObject().tag = "BackButton";
    pause->gameObject().addComponent<SetUIForScreen>()->setPosition = SetUIForScreen::Position::upRight;

    // The chest is pressed, so it stands clear of the bottom edge, where a phone's own
    // gestures start.
    GameObject* chest = kit::image(s, canvas, "PlayGame", "UI/chest_closed", {220, 190});
    auto* chestPlace = chest->addComponent<SetUIForScreen>();
    chestPlace->setPosition = SetUIForScreen::Position::downRight;
    chestPlace->distanceY = 1.0f;

    const Vec2 view = kit::viewSize();
    GameObject* panelsObj = kit::image(s, canvas, "Panels", "", {view.x + 8, view.y + 8}, {},
                                       Color{0.02f, 0.1f, 0.2f, 0.55f});
    auto* pc = panelsObj->addComponent<UIPanelController>();
    Ref<UIPanelController> panels(pc);
    pause->addListener([panels] {
        if (panels) panels->openPausePanel("pausePanel");
    });
    auto close = [panels] {
        if (panels) panels->closePanel();
    };

    // An open panel puts the pause button away; the platform's back key then presses the
    // panel's closer, tagged "CloseButton".
    auto closer = [](Button* b) { b->gameObject().tag = "CloseButton"; };
    GameObject* pausePanel = panel(s, panelsObj, "pausePanel", uiText("level.paused"));
    closer(kit::button(s, pausePanel, "Resume", "UI/button_play", {240, 240}, {-200, -120, 0}, close));
    // Leaving goes through the scene loader on the level's camera.
    kit::button(s, pausePanel, "Leave", "UI/button_home", {240, 240}, {200, -120, 0}, [] {
        if (Camera* cam = Engine::current().mainCamera())
            if (auto* loader = cam->gameObject().getComponent<SceneLoader>()) loader->openScene("LevelChooser");
    });
    // The panel's inner frame runs about 58 pixels inside its edge: what a panel holds
    // keeps inside it, the button at the bottom too.
    GameObject* done = panel(s, panelsObj, "levelCompletePanel", uiText("level.well_done"));
    kit::image(s, done, "Star", "UI/panel_title_star", {200, 200}, {0, 55, 0});
    kit::text(s, done, "Message", uiText("level.new_sea_open"), 60, {1000, 100}, {0, -105, 0}, kInk);
    closer(kit::button(s, done, "Continue", "UI/button_next", {170, 170}, {0, -235, 0}, close));
    GameObject* ready = panel(s, panelsObj, "miniGameReadyPanel", uiText("level.game_ready"));
    kit::image(s, ready, "Chest", "a_opened_chest", {280, 240}, {0, 20, 0});
    closer(kit::button(s, ready, "Continue", "UI/button_next", {180, 180}, {0, -235, 0}, close));
    GameObject* again = panel(s, panelsObj, "miniGameTry", uiText("level.again"));
    kit::text(s, again, "Message", "", 60, {1000, 100}, {0, 60, 0}, kInk);
    closer(kit::button(s, again, "Leave", "UI/button_home", {220, 220}, {-200, -160, 0}, nullptr));
    kit::button(s, again, "PlayAgain", "UI/button_play", {220, 220}, {200, -160, 0}, nullptr);
    parts.infoBG = buildFishNameCard(s, panelsObj);
    panelsObj->setActive(false);
    pc->pause = Ref<GameObject>(&pause->gameObject());
    pc->pausePanel = Ref<GameObject>(pausePanel);
    pc->levelCompletePanel = Ref<GameObject>(done);
    pc->miniGameReadyPanel = Ref<GameObject>(ready);
    pc->miniGameTry = Ref<GameObject>(again);
    pc->panelVoices["pausePanel"] = std::string(voice::kPause);
    pc->panelVoices["miniGameTry"] = std::string(voice::kAgain);

    GameObject* aqua = kit::canvas(s, "AquaCanvas", 11);
    GameObject* miniButton = kit::image(s, aqua, "MiniGame", "a_opened_chest", {200, 170});
    miniButton->setActive(false);
    aqua->addComponent<SetUIForScreen>()->setPosition = SetUIForScreen::Position::downLeft;
}

} // namespace ld
