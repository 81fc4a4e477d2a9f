/*
 * Builds the tank as one object tree and leaves its components to run it. buildAquarium goes from
 * the camera and canvases to the shelf, store and panels, and then to the fish, because later
 * steps take references to objects made earlier. shelfEntry turns a row of the shelfItems table
 * into a button whose tap can reach the store, while foundObjectEntry supplies the shelf
 * controller with a template for further entries. addFish gives the standing fish and the swim
 * lanes the same name card. The listeners hold Refs and test them first, so a tap whose target Ref
 * is empty does nothing.
 */
#include "scenes/aquarium/AquariumScene.h"

#include "aquarium/AquariumFishSpawner.h"
#include "aquarium/AquariumScrollController.h"
#include "aquarium/AquariumStoreOperations.h"
#include "aquarium/AquariumTrashController.h"
#include "audio/VoiceLines.h"
#include "core/Engine.h"
#include "core/Physics.h"
#include "core/Resources.h"
#include "core/UI.h"
#include "level/FishItem.h"
#include "level/SpringAnim.h"
#include "level/UIAnimController.h"
#include "scenes/FishTemplates.h"
#include "scenes/SceneKit.h"
#include "scenes/ShellKit.h"
#include "scenes/level/FishCard.h"
#include "shell/SceneLoader.h"
#include "shell/SetUIForScreen.h"
#include "shell/UIPanelController.h"

namespace ld {

namespace {

const Color kInk = Color::rgb(0x17324D);

// Placed items stand in the water at twice the size they have on the shelf.
constexpr float kPlacedScale = 2.0f;
constexpr float kShelfHeight = 200; // UI pixels: the shelf fills the top two units when down
constexpr float kFoundObjectSize = 150;

// Fish that stand still in the tank, where they stay clear of the corners and the shelf.
struct StandingFish {
    int number;
    float x, y;
    bool faceLeft;
};
// Positions are relative to StaticFish, which stays at its parent's origin. Fish left of the
// middle face right and those right of it face left, so they look into the tank: fish 35 at x =
// 7.6 has faceLeft set, fish 30 at -7.6 does not.
constexpr StandingFish kStandingFish[] = {
    {10, -5.6f, -5.5f, false}, {35, 7.6f, 1.6f, true},   {30, -7.6f, 2.4f, false}, {18, 2.8f, -5.5f, true},
    {19, -0.6f, -2.4f, false}, {27, -2.6f, 3.9f, false}, {6, 3.2f, 3.7f, true},    {8, -8.4f, -2.2f, false},
};

// Fish that swim across: each spawner sends the discovered fish of its range in turn,
// from beyond the edge of the widest screen (21:9 with the longest whale).
struct SwimLane {
    float x, y, speed;
    // A half-open range of fish numbers: first is included, end is not.
    int first, end;
};
constexpr float kLaneX = 21.0f;
// Each range starts where the one before it ends, so 1 to 41 are covered with no number in two
// lanes: {1, 8} takes 1 to 7 and {8, 15} goes on with 8. Keep the ends joined when moving a
// boundary. Speeds are positive on both sides, so the sign does not tell the direction.
constexpr SwimLane kLanes[] = {
    {-kLaneX, 4.4f, 2.0f, 1, 8},   {kLaneX, 2.0f, 1.7f, 8, 15},   {-kLaneX, -0.4f, 2.2f, 15, 22},
    {kLaneX, -2.6f, 1.9f, 22, 29}, {-kLaneX, 1.0f, 1.6f, 29, 36}, {kLaneX, -4.4f, 1.8f, 36, 42},
};

GameObject* shelfEntry(Scene& s, GameObject& content, const ShelfItem& item, Ref<AquariumStoreOperations> store) {
    // The listener below outlives this call, so it captures its own string and not the string_view
    // of the item.
    const std::string name(item.name);
    GameObject* e = kit::image(s, &content, name, std::string(item.sprite), {item.width, item.height});
    e->tag = "StoreItem";
    e->getComponent<Image>()->preserveAspect = true;
    // A tap on a locked entry that is free buys it; a copy in the aquarium carries the
    // same listener, which finds the entry and leaves it alone while it is in use.
    Ref<GameObject> shelf(&content);
    e->addComponent<Button>()->addListener([store, shelf, name] {
        GameObject* c = shelf.get();
        GameObject* entry = c ? c->findChild(name) : nullptr;
        if (!entry || !store) return;
        // The price tag must stay the entry's first child, because it is found by index here. An
        // entry reaches the store only while that tag is active and its button interactable; a
        // free one such as the seaweed gets no tag, so its tap ends here.
        GameObject* tag = entry->child(0);
        auto* b = entry->getComponent<Button>();
        if (tag && tag->activeSelf() && b && b->interactable()) store->openItem(*entry);
    });
    auto* area = e->addComponent<BoxArea>(Vec2{item.width, item.height});
    if (item.price > 0) {
        // A priced entry starts with its area off, but its Button stays as it is and can still
        // take the tap that buys.
        area->setEnabled(false);
        // Centred near the lower right corner, so the tag overhangs the picture. For the vase, 116
        // by 170, the centre is (28, -61): the tag reaches 35 pixels past the right edge and 12
        // below the bottom. The price text is a child of the tag and is hidden along with it.
        GameObject* tag = kit::image(s, e, "PriceTag", "Aquarium/price_tag", {130, 72},
                                     {item.width * 0.5f - 30, -item.height * 0.5f + 24, 0});
        kit::text(s, tag, "Price", std::to_string(item.price), 46, {80, 60}, {20, 2, 0}, kInk);
    }
    return e;
}

// The entry made for each hidden object found in the levels.
GameObject* foundObjectEntry(Scene& s) {
    // One template serves for all found objects, so it has no picture of its own. Unlike
    // shelfEntry it adds no listener, area or price tag.
    GameObject* t = s.createTemplate("FoundObject");
    t->tag = "StoreItem";
    t->addComponent<RectSize>(kFoundObjectSize, kFoundObjectSize);
    t->addComponent<Image>()->preserveAspect = true;
    t->addComponent<Button>();
    return t;
}

void addFish(Scene& s, GameObject* infoBG) {
    GameObject* root = s.createObject("AquariumFish");
    GameObject* standing = s.createObject("StaticFish", root);
    standing->addComponent<AquariumFishSpawner>()->isStatic = true;
    for (const StandingFish& f : kStandingFish) {
        GameObject* fish = placeFish(s, *standing, f.number, f.x, f.y, f.faceLeft);
        // Standing fish get the card one by one, since they are placed here; a lane's spawner is
        // handed it once, in the loop below.
        fish->getComponent<FishItem>()->infoBG = Ref<GameObject>(infoBG);
        auto* bob = fish->addComponent<SpringAnim>();
        bob->speed = 0.12f;
        bob->yMax = 0.15f;
        bob->yMin = -0.15f;
    }
    for (size_t i = 0; i < std::size(kLanes); ++i) {
        const SwimLane& lane = kLanes[i];
        GameObject* spawner = s.createObject("Spawner" + std::to_string(i), root);
        spawner->setLocalPosition({lane.x, lane.y, 0});
        auto* sp = spawner->addComponent<AquariumFishSpawner>();
        sp->speedConst = lane.speed;
        sp->startIndexInclusive = lane.first;
        sp->endIndexExclusive = lane.end;
        sp->infoBG = Ref<GameObject>(infoBG);
    }
    s.createObject("UIAnimController")->addComponent<UIAnimController>();
}

} // namespace

const std::vector<ShelfItem>& shelfItems() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. The names and sprites are views of string literals, which live as long.
    static const std::vector<ShelfItem> items{
        {"seaweed", "Aquarium/item_seaweed", 110, 170, 0},
        {"rock", "Aquarium/item_rock", 190, 130, 0},
        {"coral", "Aquarium/item_coral", 170, 170, 0},
        {"shell", "Aquarium/item_shell", 150, 124, 0},
        {"kelp", "Aquarium/item_kelp", 96, 170, 0},
        {"anchor", "Aquarium/item_anchor", 144, 170, 0},
        {"starfish", "Ambient/starfish1", 130, 130, 0},
        {"vase", "Aquarium/item_vase", 116, 170, 3},
        {"chest", "Aquarium/item_chest", 196, 156, 4},
        {"arch", "Aquarium/item_arch", 210, 156, 9},
        {"braincoral", "Aquarium/item_braincoral", 190, 146, 12},
        {"castle", "Aquarium/item_castle", 150, 170, 20},
        {"statue", "Aquarium/item_statue", 118, 170, 25},
        {"ship", "Aquarium/item_ship", 250, 170, 30},
    };
    return items;
}

void buildAquarium(Scene& s) {
    kit::audio(s);
    GameObject* cam = kit::mainCamera(s, Color::rgb(0x2F8FCB));
    Ref<SceneLoader> loader(cam->addComponent<SceneLoader>());
    kit::backdrop(s, "Aquarium/aquarium_bg");
    const Vec2 view = kit::viewSize();

    // The canvases come before the fish, which need the information background.
    GameObject* water = kit::canvas(s, "AquariumCanvas", 5);
    GameObject* objects = Scene::createChild(*water, "AquariumObjects");
    objects->setLocalScale({kPlacedScale, kPlacedScale, 1});
    GameObject* bin = kit::image(s, water, "Trash", "Aquarium/bin", {600, 600},
                                 {view.x * 0.5f - 165, -view.y * 0.5f + 165, 0});
    bin->getComponent<Image>()->raycastTarget = false;
    bin->setLocalScale({AquariumTrashController::kRestScale, AquariumTrashController::kRestScale,
                        AquariumTrashController::kRestScale});
    bin->addComponent<BoxArea>(Vec2{600, 600});
    bin->addComponent<AquariumTrashController>();

    GameObject* canvas = kit::canvas(s, "Canvas", 10);
    // The shelf starts in its raised position. kUpY is in world units and the canvas in pixels,
    // 100 to a unit, hence the factor.
    GameObject* panel = kit::image(s, canvas, "Scroll View", "Aquarium/shelf", {view.x, kShelfHeight},
                                   {0, AquariumScrollController::kUpY * 100, 0});
    GameObject* content = Scene::createChild(*panel, "Content");
    // The width is left to fitSize, as the row is longer than a fixed guess would allow: the 14
    // entries take 2220 pixels, the 13 gaps 390 and the padding 80, together 2690.
    content->addComponent<RectSize>(0, kShelfHeight);
    auto* row = content->addComponent<LayoutGroup>();
    row->axis = LayoutGroup::Axis::horizontal;
    row->spacing = 30;
    row->paddingLeft = row->paddingRight = 40;
    row->alignment = {0, 0.5f};
    row->fitSize = true;
    auto* scroll = panel->addComponent<ScrollView>();
    scroll->content = Ref<GameObject>(content);
    panel->addComponent<BoxArea>(Vec2{view.x, kShelfHeight});
    auto* shelf = panel->addComponent<AquariumScrollController>();
    Ref<AquariumScrollController> shelfRef(shelf);

    GameObject* coins = kit::image(s, canvas, "CoinDisplay", "Aquarium/coin_display", {400, 150});
    kit::image(s, coins, "Coin", "UI/coin", {110, 110}, {-118, 4, 0})->getComponent<Image>()->raycastTarget = false;
    // The store has to exist before the entries are made, since each entry's listener captures a
    // Ref to it.
    auto* store = coins->addComponent<AquariumStoreOperations>();
    store->goldText = Ref<Text>(kit::text(s, coins, "Label", "0", 76, {220, 110}, {56, 4, 0}, Color::white()));
    auto* corner = coins->addComponent<SetUIForScreen>();
    corner->setPosition = SetUIForScreen::Position::downLeft;
    Ref<AquariumStoreOperations> storeRef(store);

    for (const ShelfItem& item : shelfItems()) shelfEntry(s, *content, item, storeRef);

    // A child of the shelf, so it moves with it. Its centre lies 158 pixels below the shelf's and
    // it is 130 high, so its top overlaps the shelf's lower edge by 7 pixels and leaves no gap.
    // The listener is added afterwards because it needs the tab's own image.
    Button* tab = kit::button(s, panel, "ShelfTab", "Aquarium/shelf_tab_down", {260, 130},
                              {0, -kShelfHeight * 0.5f - 58, 0}, nullptr);
    // The back button hides while the shelf is down; the back key then lifts the shelf.
    tab->gameObject().tag = "CloseButton";
    Ref<Image> tabArt(tab->gameObject().getComponent<Image>());
    tab->addListener([shelfRef, tabArt] {
        if (!shelfRef) return;
        // panelState is read after this call, so the picture matches the state the call leaves
        // behind.
        shelfRef->panelOperation();
        if (tabArt)
            tabArt->sprite = loadSprite(shelfRef->panelState ? "Aquarium/shelf_tab_up" : "Aquarium/shelf_tab_down");
    });

    // The back button opens the pause panel, which leads home; it is the panels' pause
    // button and hides while the shelf is down.
    Button* back = kit::cornerButton(s, canvas, "BackButton", "UI/button_back", 190, SetUIForScreen::Position::upLeft,
                                     0.3f, 0.3f, nullptr);
    back->gameObject().tag = "BackButton";

    // Four pixels larger than the view on each side, so the dimming leaves no bright rim at the
    // edges.
    GameObject* panelsObj = kit::image(s, canvas, "Panels", "", {view.x + 8, view.y + 8}, {},
                                       Color{0.02f, 0.1f, 0.2f, 0.55f});
    auto* pc = panelsObj->addComponent<UIPanelController>();
    Ref<UIPanelController> panels(pc);
    back->addListener([panels] {
        if (panels) panels->openPausePanel("pausePanel");
    });
    GameObject* pausePanel = kit::image(s, panelsObj, "pausePanel", "UI/panel", {1200, 800});
    kit::text(s, pausePanel, "Title", uiText("aquarium.leave"), 84, {1100, 160}, {0, 230, 0}, kInk);
    // The back key on the open panel presses this (the back button is away meanwhile).
    kit::button(s, pausePanel, "Resume", "UI/button_play", {240, 240}, {-200, -120, 0},
                [panels] {
                    if (panels) panels->closePanel();
                })
        ->gameObject()
        .tag = "CloseButton";
    kit::button(s, pausePanel, "Leave", "UI/button_home", {240, 240}, {200, -120, 0}, [loader] {
        if (loader) loader->openScene("Menu");
    });
    pausePanel->setActive(false);
    GameObject* infoBG = buildFishNameCard(s, panelsObj);
    panelsObj->setActive(false);
    pc->pause = Ref<GameObject>(&back->gameObject());
    pc->pausePanel = Ref<GameObject>(pausePanel);
    // The key is the same string as the panel's object name and the argument of openPausePanel;
    // change all three together.
    pc->panelVoices["pausePanel"] = std::string(voice::kAquariumLeave);

    // Wired only now because the back button is made long after the shelf controller was added.
    shelf->objectsParent = Ref<GameObject>(objects);
    shelf->scrollItemPrefab = Ref<GameObject>(foundObjectEntry(s));
    shelf->scrollItemContentPanel = Ref<GameObject>(content);
    shelf->backButton = Ref<GameObject>(&back->gameObject());

    addFish(s, infoBG);
    kit::loadingScreen(s);
}

} // namespace ld
