#include "scenes/LevelBuilder.h"

#include "core/Animation.h"
#include "core/Engine.h"
#include "core/Physics.h"
#include "core/Resources.h"
#include "core/Sprite.h"
#include "core/UI.h"
#include "level/BubbleRise.h"
#include "level/FishController.h"
#include "level/FishItem.h"
#include "level/FishSpawner.h"
#include "level/LevelStatusController.h"
#include "level/PlayerMove.h"
#include "level/SmoothCamera2D.h"
#include "level/SpringAnim.h"
#include "scenes/ArtLayout.h"
#include "scenes/DiverLook.h"
#include "scenes/FishTemplates.h"
#include "scenes/SceneKit.h"
#include "shell/SceneLoader.h"
#include "shell/SetUIForScreen.h"
#include "level/UIAnimController.h"
#include "shell/UIPanelController.h"

#include <cmath>

namespace ld {

namespace {

constexpr float kBandPixels = 1536;
constexpr float kLevelPixels = 2732;
const Color kInk = Color::rgb(0x17324D);
// The diver is drawn larger than its art, as the fish are, to suit a small child's eye.
constexpr float kDiverScale = 1.5f;

// The diver's limbs paddle at a rate that follows the animation parameter "speed".
void paddle(Animator& a, float dt, float& phase) {
    phase += dt * 5.0f * a.getFloat("speed");
    GameObject& d = a.gameObject();
    const float kick = std::sin(phase) * 18.0f;
    const float stroke = std::sin(phase + 1.5f) * 12.0f;
    if (GameObject* legR = d.child(5)) legR->setLocalEulerAngles({0, 0, kick});
    if (GameObject* legL = d.child(6)) legL->setLocalEulerAngles({0, 0, -kick});
    if (GameObject* armR = d.child(3)) armR->setLocalEulerAngles({0, 0, stroke});
    if (GameObject* armL = d.child(4)) armL->setLocalEulerAngles({0, 0, -stroke});
}

GameObject* panel(Scene& s, GameObject* container, const std::string& name, const std::string& title) {
    GameObject* p = kit::image(s, container, name, "UI/panel", {1200, 800});
    kit::text(s, p, "Title", title, 96, {1000, 160}, {0, 230, 0}, kInk);
    p->setActive(false);
    return p;
}

} // namespace

GameObject* buildDiver(Scene& s, Vec3 position) {
    const DiverArt art = diverArt();
    GameObject* diver = s.createObject("Player");
    diver->tag = "Player";
    diver->setLocalPosition(position);
    diver->setLocalScale({kDiverScale, kDiverScale, 1});
    diver->addComponent<BoxArea>(Vec2{art.size.x * 0.8f, art.size.y * 0.8f});

    GameObject* bounds = Scene::createChild(*diver, "Bounds");
    auto* outline = bounds->addComponent<SpriteRenderer>();
    outline->sprite = loadSprite("Diver/boy_preview");
    if (!outline->sprite) {
        // Without art the diver still has its size.
        auto sp = std::make_shared<Sprite>();
        sp->name = "boy_preview";
        sp->width = static_cast<int>(art.size.x * 100);
        sp->height = static_cast<int>(art.size.y * 100);
        outline->sprite = sp;
    }
    outline->color.a = 0; // measures the diver, never drawn

    std::vector<const DiverPartArt*> byChild(7, nullptr);
    for (const auto& p : art.parts)
        if (p.child >= 1 && p.child <= 6) byChild[static_cast<size_t>(p.child)] = &p;
    for (int c = 1; c <= 6; ++c) {
        const DiverPartArt* p = byChild[static_cast<size_t>(c)];
        GameObject* part = Scene::createChild(*diver, p ? p->part : "part" + std::to_string(c));
        if (!p) continue;
        part->setLocalPosition({p->joint.x, p->joint.y, 0});
        auto* skin = part->addComponent<SpriteMeshSkin>();
        skin->mesh = diverPartMesh(*p, "boy");
        skin->sortingOrder = 30 + p->order;
    }
    GameObject* coins = Scene::createChild(*diver, "PlayerCoinCollector");
    coins->addComponent<BoxArea>(Vec2{art.size.x, art.size.y});

    auto* spring = diver->addComponent<SpringAnim>();
    spring->isPlayer = true;
    spring->speed = 0.35f;
    auto* anim = diver->addComponent<Animator>();
    anim->addFloat("speed", 1);
    anim->onUpdate = [phase = 0.0f](Animator& a, float dt) mutable { paddle(a, dt, phase); };
    diver->addComponent<PlayerMove>();
    return diver;
}

void buildLevel(Scene& s, const LevelDef& def) {
    const int depth = std::max(1, def.depth);
    const float S = kBandPixels / 100.0f;

    // ---- UI first: corner layout needs the camera still on the origin ----
    GameObject* canvas = kit::canvas(s, "Canvas", 10);

    GameObject* status = kit::image(s, canvas, "GameStatus", "UI/status_bar", {980, 190});
    auto* level = status->addComponent<LevelStatusController>();
    auto counter = [&](const std::string& name, const std::string& icon, float x, const std::string& value) {
        GameObject* c = Scene::createChild(*status, name);
        c->setLocalPosition({x, 0, 0});
        GameObject* ic = kit::image(s, c, "Icon", icon, {120, 120}, {-70, 0, 0});
        Scene::createChild(*ic, "Target");
        GameObject* glow = kit::image(s, c, "Highlight", "UI/counter_highlight", {300, 170});
        glow->getComponent<Image>()->raycastTarget = false;
        glow->setActive(false);
        return kit::text(s, c, "Label", value, 64, {170, 100}, {70, 0, 0}, Color::white());
    };
    level->objectCountText = Ref<Text>(counter("ObjectCounter", "UI/icon_object", -320, "0/3"));
    level->fishCountText = Ref<Text>(counter("FishCounter", "UI/icon_fish", 0, "0/10"));
    counter("CoinCounter", "UI/coin", 320, "0");
    auto* statusCorner = status->addComponent<SetUIForScreen>();
    statusCorner->setPosition = SetUIForScreen::Position::upLeft;

    GameObject* panelsObj = nullptr; // wired below; the pause button needs it
    Ref<UIPanelController> panels;
    Button* pause = kit::button(s, canvas, "PauseButton", "UI/button_pause", {170, 170}, {}, nullptr);
    pause->gameObject().tag = "BackButton";
    pause->gameObject().addComponent<SetUIForScreen>()->setPosition = SetUIForScreen::Position::upRight;

    GameObject* chest = kit::image(s, canvas, "PlayGame", "UI/chest_closed", {220, 190});
    chest->addComponent<SetUIForScreen>()->setPosition = SetUIForScreen::Position::downRight;

    const Vec2 view = kit::viewSize();
    panelsObj = kit::image(s, canvas, "Panels", "", {view.x + 8, view.y + 8}, {}, Color{0.02f, 0.1f, 0.2f, 0.55f});
    auto* pc = panelsObj->addComponent<UIPanelController>();
    panels = Ref<UIPanelController>(pc);
    pause->addListener([panels] {
        if (panels) panels->openPausePanel("pausePanel");
    });

    GameObject* pausePanel = panel(s, panelsObj, "pausePanel", "Paused");
    kit::button(s, pausePanel, "Resume", "UI/button_play", {240, 240}, {-200, -120, 0}, [panels] {
        if (panels) panels->closePanel();
    });
    GameObject* done = panel(s, panelsObj, "levelCompletePanel", "Well done!");
    kit::image(s, done, "Star", "UI/panel_title_star", {260, 260}, {0, 20, 0});
    kit::text(s, done, "Message", "A new sea is open!", 60, {1000, 100}, {0, -140, 0}, kInk);
    kit::button(s, done, "Continue", "UI/button_next", {200, 200}, {0, -290, 0}, [panels] {
        if (panels) panels->closePanel();
    });
    GameObject* ready = panel(s, panelsObj, "miniGameReadyPanel", "A game is ready!");
    kit::image(s, ready, "Chest", "a_opened_chest", {300, 260}, {0, 20, 0});
    kit::button(s, ready, "Continue", "UI/button_next", {200, 200}, {0, -260, 0}, [panels] {
        if (panels) panels->closePanel();
    });
    GameObject* again = panel(s, panelsObj, "miniGameTry", "Again?");
    kit::text(s, again, "Message", "", 60, {1000, 100}, {0, 60, 0}, kInk);
    kit::button(s, again, "Leave", "UI/button_home", {220, 220}, {-200, -160, 0}, nullptr);
    kit::button(s, again, "PlayAgain", "UI/button_play", {220, 220}, {200, -160, 0}, nullptr);
    GameObject* infoBG = kit::image(s, panelsObj, "infoBG", "UI/panel", {1400, 900});
    infoBG->setActive(false);
    panelsObj->setActive(false);
    pc->pause = Ref<GameObject>(&pause->gameObject());
    pc->pausePanel = Ref<GameObject>(pausePanel);
    pc->levelCompletePanel = Ref<GameObject>(done);
    pc->miniGameReadyPanel = Ref<GameObject>(ready);
    pc->miniGameTry = Ref<GameObject>(again);

    GameObject* aqua = kit::canvas(s, "AquaCanvas", 11);
    GameObject* miniButton = kit::image(s, aqua, "MiniGame", "a_opened_chest", {200, 170});
    miniButton->setActive(false);
    aqua->addComponent<SetUIForScreen>()->setPosition = SetUIForScreen::Position::downLeft;

    // ---- the world ----
    GameObject* cam = kit::mainCamera(s, def.water);
    auto* follow = cam->addComponent<SmoothCamera2D>();
    auto* loader = cam->addComponent<SceneLoader>();
    Ref<SceneLoader> leave(loader);
    kit::button(s, pausePanel, "Leave", "UI/button_home", {240, 240}, {200, -120, 0}, [leave] {
        if (leave) leave->openScene("LevelChooser");
    });

    GameObject* bg = s.createObject("Background");
    bg->setLocalPosition({0, -(S * static_cast<float>(depth - 1)) / 2, 5});
    bg->addComponent<RectSize>(kLevelPixels, kBandPixels * static_cast<float>(depth));
    for (int b = 0; b < depth; ++b) {
        const float y = -S * static_cast<float>(b);
        GameObject* band = kit::sprite(s, nullptr, "Band" + std::to_string(b), def.bandArt + std::to_string(b),
                                       {0, y, 5}, -100);
        band->setParent(bg, true);
    }

    GameObject* markers[4];
    const char* markerNames[] = {"LeftPoint", "RightPoint", "UpPoint", "DownPoint"};
    for (int i = 0; i < 4; ++i) markers[i] = s.createObject(markerNames[i]);

    GameObject* spots = s.createObject("SpawnPositions");
    for (size_t i = 0; i < def.spawnPositions.size(); ++i)
        s.createObject("Spot" + std::to_string(i), spots)
            ->setLocalPosition({def.spawnPositions[i].x, def.spawnPositions[i].y, 0});
    GameObject* fishRoot = s.createObject("FishController");
    spots->addComponent<FishController>()->fishSpawnerContent = Ref<GameObject>(fishRoot);

    GameObject* diver = buildDiver(s, {0, 0, 0});
    addGirlLook(s, *diver);
    GameObject* bubble = s.createTemplate("Bubble");
    auto* bubbleArt = bubble->addComponent<SpriteRenderer>();
    bubbleArt->sprite = loadSprite("Effects/bubble");
    bubbleArt->sortingOrder = 50;
    bubble->addComponent<BubbleRise>();
    auto* move = diver->getComponent<PlayerMove>();
    move->bubblePrefab = Ref<GameObject>(bubble);

    follow->player = Ref<GameObject>(diver);
    follow->lerpSpeed = def.cameraLerp;
    follow->bgPanel = Ref<GameObject>(bg);
    follow->depth = depth;
    follow->leftPoint = Ref<GameObject>(markers[0]);
    follow->rightPoint = Ref<GameObject>(markers[1]);
    follow->upPoint = Ref<GameObject>(markers[2]);
    follow->downPoint = Ref<GameObject>(markers[3]);
    follow->distanceToNear = 1.5f;

    for (size_t i = 0; i < def.spawners.size(); ++i) {
        const auto& sp = def.spawners[i];
        GameObject* spawner = s.createObject("SpawnerArea" + std::to_string(i), fishRoot);
        spawner->tag = "Spawner";
        auto* fs = spawner->addComponent<FishSpawner>();
        fs->fishPrefab = Ref<GameObject>(loadTemplate("Fish/fish" + std::to_string(sp.fish)));
        fs->player = Ref<GameObject>(diver);
        fs->cameraScript = Ref<SmoothCamera2D>(follow);
        fs->levelController = Ref<LevelStatusController>(level);
        fs->infoBG = Ref<GameObject>(infoBG);
        fs->speedConst = sp.speed;
    }
    for (const auto& p : def.placed) {
        GameObject* fish = placeFish(s, *fishRoot, p.fish, p.x, p.y, p.faceLeft);
        auto* item = fish->getComponent<FishItem>();
        item->levelController = Ref<LevelStatusController>(level);
        item->infoBG = Ref<GameObject>(infoBG);
        auto* bob = fish->addComponent<SpringAnim>();
        bob->speed = 0.12f;
        bob->yMax = 0.15f;
        bob->yMin = -0.15f;
    }

    s.createObject("UIAnimController")->addComponent<UIAnimController>();
    kit::loadingScreen(s);
    kit::audio(s);
}

} // namespace ld
