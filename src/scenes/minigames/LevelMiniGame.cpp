#include "scenes/minigames/LevelMiniGame.h"

#include "core/Engine.h"
#include "core/ModalPanels.h"
#include "core/Physics.h"
#include "core/Resources.h"
#include "core/Scene.h"
#include "core/Sprite.h"
#include "core/UI.h"
#include "level/FishController.h"
#include "level/LevelStatusController.h"
#include "level/PlayerMove.h"
#include "minigames/CardController.h"
#include "minigames/CardGameFlowController.h"
#include "minigames/CardItem.h"
#include "minigames/EndlessGameBackgroundController.h"
#include "minigames/EndlessGameClearObstacles.h"
#include "minigames/EndlessGameController.h"
#include "minigames/EndlessGamePlayerMove.h"
#include "minigames/SortController.h"
#include "minigames/SortDragItem.h"
#include "progress/Keys.h"
#include "scenes/FishRoster.h"
#include "scenes/SceneKit.h"

#include <algorithm>
#include <functional>

namespace ld {

namespace {

using Kind = LevelDef::MiniGame::Kind;

const Color kBackdrop = Color::rgb(0x0B4F7C);
constexpr float kCornerMargin = 30; // UI pixels, as the level's corner buttons
constexpr float kCloseSize = 170;   // the size of the level's pause button, in its place

// What every game needs of the level.
struct Wiring {
    LevelStatusController* status = nullptr;
    PlayerMove* player = nullptr;
    GameObject* backButton = nullptr;
    ModalPanels* panels = nullptr;
    FishController* fish = nullptr;
};

Wiring wiring(LevelParts& parts) {
    Wiring w;
    w.status = parts.status;
    w.player = parts.diver ? parts.diver->getComponent<PlayerMove>() : nullptr;
    if (parts.canvas) {
        w.backButton = parts.canvas->findChild("PauseButton");
        if (GameObject* p = parts.canvas->findChild("Panels")) w.panels = p->getComponent<ModalPanels>();
    }
    for (auto& root : parts.scene.roots())
        if (auto* fc = root->getComponent<FishController>()) w.fish = fc;
    return w;
}

std::vector<std::shared_ptr<Sprite>> sprites(const std::vector<std::string>& paths) {
    std::vector<std::shared_ptr<Sprite>> out;
    for (const auto& p : paths) out.push_back(loadSprite(p));
    return out;
}

// The game's own close button, where the level's pause button sits (it is hidden while a
// game shows). Placed by the view's size when the level is built: the overlay wakes later,
// wherever the camera is by then, and its canvas goes with the camera.
Button* closeButton(Scene& s, GameObject* parent, std::function<void()> onClick) {
    const Vec2 view = kit::viewSize();
    const float x = view.x / 2 - kCornerMargin - kCloseSize / 2;
    const float y = view.y / 2 - kCornerMargin - kCloseSize / 2;
    Button* b = kit::button(s, parent, "CloseGame", "MiniGames/button_close", {kCloseSize, kCloseSize}, {x, y, 0},
                            std::move(onClick));
    // While the game is shown the level's back button is away: the back key closes the game.
    b->gameObject().tag = "CloseButton";
    return b;
}

// The full-screen backing of a game on the overlay canvas.
GameObject* backing(Scene& s, GameObject* overlay, const std::string& name, Color color) {
    const Vec2 view = kit::viewSize();
    GameObject* o = kit::image(s, overlay, name, "", {view.x + 8, view.y + 8}, {}, color);
    return o;
}

// A backing of deep water that covers the view at any shape, its picture kept to its own
// proportions (a narrow view sees its middle). Without the picture, the plain colour
// still hides the level.
GameObject* waterBacking(Scene& s, GameObject* overlay, const std::string& name) {
    const Vec2 view = kit::viewSize();
    const Vec2 art{3840, 1536};
    const float cover = std::max((view.x + 8) / art.x, (view.y + 8) / art.y);
    GameObject* o = kit::image(s, overlay, name, "MiniGames/game_bg", {art.x * cover, art.y * cover});
    auto* img = o->getComponent<Image>();
    if (!img->sprite) img->color = kBackdrop;
    return o;
}

// ---- memory cards ----------------------------------------------------------------------

constexpr float kCardW = 250, kCardH = 300, kCardGap = 30;
// The boards sit below the middle of the view: the found-objects strip takes the upper
// left, the chest and the corner canvas the lower corners.
constexpr float kBoardY = -130;
struct BoardShape {
    int cards, columns;
};
constexpr BoardShape kBoards[] = {{4, 4}, {6, 3}, {8, 4}, {10, 5}};

void addCardGame(Scene& s, GameObject* overlay, const Wiring& w, const std::vector<std::string>& pictures,
                 const std::function<void(std::function<void()>)>& bindChest) {
    GameObject* game = waterBacking(s, overlay, "CardGame");
    game->addComponent<Button>(); // keeps the presses between the cards from the level behind
    auto* flow = game->addComponent<CardGameFlowController>();
    flow->levelController = Ref<LevelStatusController>(w.status);
    flow->player = Ref<PlayerMove>(w.player);
    flow->backButton = Ref<GameObject>(w.backButton);
    flow->fishController = Ref<FishController>(w.fish);
    Ref<CardGameFlowController> flowRef(flow);
    const auto images = sprites(pictures);

    for (size_t b = 0; b < std::size(kBoards); ++b) {
        const BoardShape shape = kBoards[b];
        GameObject* boardObject = Scene::createChild(*game, "Board" + std::to_string(b));
        boardObject->setLocalPosition({0, kBoardY, 0});
        auto* board = boardObject->addComponent<CardController>();
        board->gameType = shape.cards;
        board->flowController = flowRef;
        board->imageList = images;
        Ref<CardController> boardRef(board);
        const int rows = (shape.cards + shape.columns - 1) / shape.columns;
        for (int i = 0; i < shape.cards; ++i) {
            const int col = i % shape.columns, row = i / shape.columns;
            const float x = (static_cast<float>(col) - (static_cast<float>(shape.columns) - 1) / 2) *
                            (kCardW + kCardGap);
            const float y = ((static_cast<float>(rows) - 1) / 2 - static_cast<float>(row)) * (kCardH + kCardGap);
            Button* card = kit::button(s, boardObject, "Card" + std::to_string(i), "MiniGames/card_front",
                                       {kCardW, kCardH}, {x, y, 0}, nullptr);
            Ref<Button> cardRef(card);
            card->addListener([boardRef, cardRef] {
                if (boardRef && cardRef) boardRef->cardClick(*cardRef);
            });
            auto* item = card->gameObject().addComponent<CardItem>();
            item->panelController = Ref<ModalPanels>(w.panels);
            GameObject* back = kit::image(s, &card->gameObject(), "Back", "MiniGames/card_back", {kCardW, kCardH});
            back->getComponent<Image>()->raycastTarget = false;
            GameObject* face = kit::image(s, &card->gameObject(), "Face", "", {kCardW * 0.88f, kCardH * 0.72f});
            auto* picture = face->getComponent<Image>();
            picture->raycastTarget = false;
            picture->preserveAspect = true;
            picture->hideWithoutSprite = true;
            // The card shows its face turned half round: turned back, the picture reads right.
            face->setLocalEulerAngles({0, 180, 0});
            face->setActive(false);
        }
        boardObject->setActive(false);
    }
    closeButton(s, game, [flowRef] {
        if (flowRef) flowRef->closeGame();
    });
    game->setActive(false);
    bindChest([flowRef] {
        if (flowRef && !flowRef->isShown()) flowRef->startGame();
    });
}

// ---- sorting ---------------------------------------------------------------------------

constexpr float kSortItem = 220, kSortGap = 70;
constexpr float kSlotRowY = 100, kItemRowY = -380;

void addSortGame(Scene& s, GameObject* overlay, const Wiring& w, const std::vector<std::string>& pictures,
                 const std::function<void(std::function<void()>)>& bindChest) {
    GameObject* game = waterBacking(s, overlay, "SortGame");
    auto* sort = game->addComponent<SortController>();
    sort->levelController = Ref<LevelStatusController>(w.status);
    sort->player = Ref<PlayerMove>(w.player);
    sort->backButton = Ref<GameObject>(w.backButton);
    sort->fishController = Ref<FishController>(w.fish);
    sort->imgList = sprites(pictures);
    Ref<SortController> sortRef(sort);

    const float rowWidth = SortController::kRowSize * kSortItem + (SortController::kRowSize - 1) * kSortGap + 120;
    auto row = [&](const std::string& name, float y) {
        GameObject* r = kit::image(s, game, name, "MiniGames/tray", {rowWidth, kSortItem + 80}, {0, y, 0});
        r->getComponent<Image>()->raycastTarget = false;
        return r;
    };
    GameObject* slots = row("SlotRow", kSlotRowY);
    GameObject* items = row("ItemRow", kItemRowY);
    for (int i = 0; i < SortController::kRowSize; ++i) {
        const float x = (static_cast<float>(i) - 2) * (kSortItem + kSortGap);
        // A slot shows its picture faintly, inside a frame.
        GameObject* slot = kit::image(s, slots, "Slot" + std::to_string(i), "", {kSortItem, kSortItem}, {x, 0, 0},
                                      Color{1, 1, 1, 0.4f});
        auto* faint = slot->getComponent<Image>();
        faint->preserveAspect = true;
        faint->hideWithoutSprite = true;
        faint->raycastTarget = false;
        slot->addComponent<BoxArea>(Vec2{kSortItem, kSortItem});
        GameObject* frame = kit::image(s, slot, "Frame", "MiniGames/sort_slot", {kSortItem + 30, kSortItem + 30});
        frame->getComponent<Image>()->raycastTarget = false;

        GameObject* item = kit::image(s, items, "Item" + std::to_string(i), "", {kSortItem, kSortItem}, {x, 0, 0});
        auto* picture = item->getComponent<Image>();
        picture->preserveAspect = true;
        picture->hideWithoutSprite = true;
        item->addComponent<BoxArea>(Vec2{kSortItem, kSortItem});
        item->addComponent<SortDragItem>()->controller = sortRef;
        item->setLocalScale({0, 0, 0});
    }
    closeButton(s, game, [sortRef] {
        if (sortRef) sortRef->closeGame();
    });
    game->setActive(false);
    bindChest([sortRef] {
        if (sortRef && !sortRef->isShown()) sortRef->startGame();
    });
}

// ---- endless swimming --------------------------------------------------------------------

// The game area, in units from its root (which sits on the camera): the swimmer a little
// right of the middle, clear of the status bar and the found-objects strip at every
// screen shape; the sea floor along the bottom of the view, the surface along its top.
constexpr float kPartWidth = EndlessGameBackgroundController::kPartWidth;
constexpr float kSwimmerX = 0.8f, kSwimmerY = 1.0f;
constexpr float kSwimmerWidth = 1.3f, kSwimmerHeight = 0.5f;
constexpr float kFloorTop = -5.85f, kSandY = -6.48f, kSurface = 7.6f;
constexpr float kGap = 7.5f, kRockHeight = 10.6f;
// A part's trigger area begins this far into the part, so that the part before it has
// left even a 21:9 view when the swimmer enters and the oldest part goes.
constexpr float kPartEntry = 20.0f;
constexpr int kAreaOrder = 600; // over the level's fish, diver and coins

GameObject* obstacle(GameObject& content, float x, float y) {
    GameObject* o = Scene::createChild(content, "Obstacle");
    o->setLocalPosition({x, y, 0});
    o->addComponent<BoxArea>(Vec2{0.5f, kGap}); // the gap: one point
    for (int side = 0; side < 2; ++side) {
        const bool up = side == 0;
        GameObject* rock = Scene::createChild(*o, up ? "Up" : "Down");
        rock->tag = "EndlessObstacle";
        rock->setLocalPosition({0, (up ? 1.0f : -1.0f) * (kGap + kRockHeight) / 2, 0});
        auto* art = rock->addComponent<SpriteRenderer>();
        art->sprite = loadSprite(up ? "MiniGames/endless_rock_up" : "MiniGames/endless_rock_down");
        art->sortingOrder = kAreaOrder + 5;
        rock->addComponent<BoxArea>(Vec2{1.5f, kRockHeight - 0.1f});
    }
    return o;
}

GameObject* bottomPart(GameObject& parent, float x) {
    GameObject* part = Scene::createChild(parent, "BG");
    part->setLocalPosition({x, 0, 0});
    // From kPartEntry into the part to just short of its right end.
    auto* area = part->addComponent<BoxArea>(Vec2{kPartWidth - kPartEntry - 0.5f, 40});
    area->setOffset({(kPartEntry - 0.5f) / 2, 0});
    GameObject* sand = Scene::createChild(*part, "Sand");
    sand->setLocalPosition({0, kSandY, 0});
    auto* art = sand->addComponent<SpriteRenderer>();
    art->sprite = loadSprite("MiniGames/endless_bottom");
    art->sortingOrder = kAreaOrder + 10;
    return part;
}

GameObject* boundary(GameObject& root, const std::string& name, float y) {
    GameObject* b = Scene::createChild(root, name);
    b->setLocalPosition({0, y, 0});
    b->addComponent<BoxArea>(Vec2{60, 2});
    return b;
}

GameObject* endlessArea(Scene& s) {
    GameObject* root = s.createTemplate("EndlessGameArea");
    GameObject* water = Scene::createChild(*root, "Water");
    auto* waterArt = water->addComponent<SpriteRenderer>();
    waterArt->sprite = loadSprite("MiniGames/endless_water");
    waterArt->sortingOrder = kAreaOrder;
    water->setLocalScale({260, 1, 1}); // a 0.16-unit strip across 41.6 units

    GameObject* scroller = Scene::createChild(*root, "Scroller");
    auto* scroll = scroller->addComponent<EndlessGameBackgroundController>();
    GameObject* bottom = Scene::createChild(*scroller, "Bottom");
    // The swimmer enters the second part a moment after the start; the first lies to
    // its left until then.
    const float second = kSwimmerX + kSwimmerWidth / 2 + 1.0f + kPartWidth / 2 - kPartEntry;
    bottomPart(*bottom, second - kPartWidth);
    bottomPart(*bottom, second);
    GameObject* obstacles = Scene::createChild(*scroller, "Obstacles");
    // The first rocks come a few seconds in; after them the rhythm of the parts.
    obstacle(*obstacles, second + 9, 0);
    obstacle(*obstacles, second + 18, 1);
    scroll->obstaclesContent = Ref<GameObject>(obstacles);

    GameObject* swimmer = Scene::createChild(*root, "Swimmer");
    swimmer->setLocalPosition({kSwimmerX, kSwimmerY, 0});
    GameObject* look = Scene::createChild(*swimmer, "Art");
    look->setLocalScale({0.8f, 0.8f, 1});
    auto* diver = look->addComponent<SpriteRenderer>();
    const bool girl = prefs().getInt(std::string(keys::kGameCharacter)) == 1;
    diver->sprite = loadSprite(girl ? "Diver/girl_preview" : "Diver/boy_preview");
    diver->sortingOrder = kAreaOrder + 20;
    auto* body = swimmer->addComponent<RigidBody>();
    body->gravityScale = 0.5f;
    swimmer->addComponent<BoxArea>(Vec2{kSwimmerWidth, kSwimmerHeight});
    auto* move = swimmer->addComponent<EndlessGamePlayerMove>();
    move->speed = 3.0f;
    move->controller = Ref<EndlessGameBackgroundController>(scroll);

    GameObject* cleaner = Scene::createChild(*root, "Cleaner");
    cleaner->setLocalPosition({-20, 0, 0});
    cleaner->addComponent<BoxArea>(Vec2{1, 40});
    cleaner->addComponent<EndlessGameClearObstacles>();
    // The surface and the sea floor end the game as a rock does.
    boundary(*root, "Up", kSurface + 1);
    boundary(*root, "Down", kFloorTop - 1);
    return root;
}

void addEndlessGame(Scene& s, GameObject* overlay, GameObject* camera, const Wiring& w,
                    const std::function<void(std::function<void()>)>& bindChest) {
    if (!camera) return;
    // On the camera, so that the game fills the view wherever the diver left it.
    GameObject* host = Scene::createChild(*camera, "EndlessGame");
    host->setLocalPosition({0, 0, 8});
    auto* endless = host->addComponent<EndlessGameController>();
    endless->gamePrefab = Ref<GameObject>(endlessArea(s));
    endless->player = Ref<PlayerMove>(w.player);
    endless->levelController = Ref<LevelStatusController>(w.status);
    endless->backButton = Ref<GameObject>(w.backButton);
    endless->fishController = Ref<FishController>(w.fish);

    // The game's UI: an invisible backing that keeps the taps (which lift the swimmer)
    // from the level behind the game, and the score.
    GameObject* panel = backing(s, overlay, "EndlessPanel", Color{1, 1, 1, 0});
    panel->addComponent<Button>();
    const Vec2 view = kit::viewSize();
    // Where the pause button sits; it is away while the game runs.
    GameObject* board = kit::image(s, panel, "ScoreBoard", "UI/panel", {300, 180},
                                   {view.x / 2 - kCornerMargin - 150, view.y / 2 - kCornerMargin - 90, 0});
    board->getComponent<Image>()->raycastTarget = false;
    endless->scoreText = Ref<Text>(kit::text(s, board, "Score", "0", 110, {260, 150}, {0, 6, 0}));
    panel->setActive(false);
    endless->gamePanel = Ref<GameObject>(panel);

    Ref<EndlessGameController> endlessRef(endless);
    bindChest([endlessRef] {
        if (endlessRef) endlessRef->startGame();
    });
}

} // namespace

std::vector<std::string> creaturePictures(int area) {
    std::vector<std::string> out;
    for (const RosterFish& f : fishRoster())
        if (f.area == area) out.push_back("MiniGames/fish" + std::to_string(f.number));
    return out;
}

void addMiniGame(LevelParts& parts) {
    const LevelDef::MiniGame& def = parts.def.miniGame;
    if (def.kind == Kind::none || !parts.canvas) return;
    Scene& s = parts.scene;
    const Wiring w = wiring(parts);
    GameObject* overlay = kit::canvas(s, "MiniGameCanvas", 9);

    // The chest opens the game; a locked game pops the counters that are short.
    GameObject* chest = parts.canvas->findChild("PlayGame");
    auto bindChest = [chest](std::function<void()> open) {
        if (chest) chest->addComponent<Button>()->addListener(std::move(open));
    };
    switch (def.kind) {
    case Kind::cards: addCardGame(s, overlay, w, def.pictures, bindChest); break;
    case Kind::sort: addSortGame(s, overlay, w, def.pictures, bindChest); break;
    case Kind::endless: addEndlessGame(s, overlay, parts.camera, w, bindChest); break;
    case Kind::none: break;
    }
}

} // namespace ld
