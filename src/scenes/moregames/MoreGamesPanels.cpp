/*
 * Builds two tap-blocking panels on one canvas, an addition question and a paged list of games,
 * and wires them to the button passed in. A press on that button opens the question through
 * QuestionManager, which holds a reference to the list panel so that the list can follow it. The
 * games strip is shared: MoreGamesChecker gets it as its panel for entries, together with the card
 * template, and MoreGamesPager gets it as the content to page through. Both panels and the button
 * start inactive, while the canvas with the checker and the root with the question manager stay
 * active.
 */
#include "scenes/moregames/MoreGamesPanels.h"

#include "core/Resources.h"
#include "core/Scene.h"
#include "core/UI.h"
#include "moregames/MoreGamesChecker.h"
#include "moregames/MoreGamesPager.h"
#include "moregames/QuestionManager.h"
#include "scenes/SceneKit.h"

#include <string>

namespace ld {

namespace {

const Color kInk = Color::rgb(0x17324D);
const Color kDim{0.02f, 0.1f, 0.2f, 0.6f};

// UI pixels. The panels fit the narrowest view (4:3, 2048 wide) with room to spare.
constexpr Vec2 kGateSize{1500, 1100};
constexpr Vec2 kGamesSize{1880, 1240};
constexpr Vec2 kEntrySize{440, 600};
// Three cards and two gaps take 3 * 440 + 2 * 70 = 1460, which fits the 1740 strip; a fourth card
// would need 1970. Change the card size, this gap or the pager's perPage together.
constexpr float kEntrySpacing = 70;
constexpr Vec2 kStripSize{1740, 860};
// Measured from the centre of the games box. The page arrows use it too, so they stay level with
// the middle of the cards.
constexpr float kStripY = -92;

// A backdrop over the whole view that takes every tap around a panel, so nothing of the
// menu beneath is pressed while it shows.
GameObject* backdrop(Scene& s, GameObject* parent, const std::string& name) {
    const Vec2 view = kit::viewSize();
    return kit::image(s, parent, name, "", {view.x + 8, view.y + 8}, {}, kDim);
}

// For pictures that are only decoration: they let a tap through to whatever lies behind them. An
// object without an Image is left as it is.
void quiet(GameObject* o) {
    if (auto* img = o->getComponent<Image>()) img->raycastTarget = false;
}

// A row of up to eight dots, two lines of four, in a tray: the number as a picture.
GameObject* dotTray(Scene& s, GameObject* box, const std::string& name, float x, float y) {
    GameObject* tray = kit::image(s, box, name, "MoreGames/dots_tray", {440, 240}, {x, y, 0});
    quiet(tray);
    GameObject* dots = Scene::createChild(*tray, "Dots");
    for (int i = 0; i < 8; ++i) {
        // Columns fall at -150, -50, 50 and 150. Dot6 (i = 5) is in column 1 of the lower line, at
        // (-50, -50). The outer dots reach 192 sideways and 92 up or down, inside the tray's 220
        // and 120.
        const float dx = -150.0f + 100.0f * static_cast<float>(i % 4);
        const float dy = i < 4 ? 50.0f : -50.0f;
        quiet(kit::image(s, dots, "Dot" + std::to_string(i + 1), "MoreGames/count_dot", {84, 84}, {dx, dy, 0}));
    }
    // The parent of the dots, not the tray, so its children are exactly the eight dots in counting
    // order.
    return dots;
}

// One game of the list: a card that is the button, the icon in a frame (child 0 / child
// 0) and the title (child 1).
GameObject* entryTemplate(Scene& s) {
    // The frame must be created before the title, and the icon must stay the frame's first child,
    // because the entry's parts are found by child index.
    GameObject* entry = s.createTemplate("Entry");
    entry->addComponent<RectSize>(kEntrySize.x, kEntrySize.y);
    entry->addComponent<Image>()->sprite = loadSprite("MoreGames/entry_card");
    entry->addComponent<Button>();
    GameObject* frame = kit::image(s, entry, "IconFrame", "MoreGames/icon_frame", {370, 370}, {0, 95, 0});
    GameObject* icon = Scene::createChild(*frame, "Icon");
    icon->addComponent<RectSize>(350, 350);
    icon->addComponent<RawImage>();
    // Over the icon: the frame's rounded corners, whatever the shape of the picture.
    quiet(kit::image(s, icon, "Rim", "MoreGames/icon_rim", {370, 370}));
    Text* title = kit::text(s, entry, "Title", "", 50, {410, 180}, {0, -196, 0}, kInk);
    title->wrap = true;
    return entry;
}

QuestionManager* gate(Scene& s, GameObject* canvas) {
    GameObject* root = Scene::createChild(*canvas, "QuestionManager");
    auto* qm = root->addComponent<QuestionManager>();
    GameObject* panel = backdrop(s, root, "QuestionPanel");
    GameObject* box = kit::image(s, panel, "QuestionBox", "MoreGames/gate_panel", kGateSize);
    Ref<QuestionManager> self(qm);

    GameObject* up = Scene::createChild(*root, "Up");
    up->setLocalPosition({0, -20, 0});
    GameObject* down = Scene::createChild(*root, "Down");
    // Half the view plus half the box puts the box's top edge at the bottom of the view, and 40
    // more clears it. In a view 1536 high this is -768 - 550 - 40 = -1358, with the top edge at
    // -808. The box starts here; its parent is centred on the same root as the two markers, so
    // their local positions can be copied to it directly.
    down->setLocalPosition({0, -kit::viewSize().y / 2 - kGateSize.y / 2 - 40, 0});
    box->setLocalPosition(down->localPosition());
    qm->up = Ref<GameObject>(up);
    qm->down = Ref<GameObject>(down);

    quiet(kit::image(s, box, "Lock", "UI/lock", {130, 130}, {-560, 446, 0}));
    kit::text(s, box, "Title", uiText("moregames.for_grownups"), 84, {900, 130}, {0, 446, 0}, Color::white());
    // The platform's back key presses the closers of these panels.
    kit::button(s, box, "CloseQuestion", "MoreGames/button_close", {170, 170}, {660, 446, 0},
                [self] {
                    if (self) self->closePanel();
                })
        ->gameObject()
        .tag = "CloseButton";

    qm->dotsA = Ref<GameObject>(dotTray(s, box, "FirstNumber", -330, 200));
    qm->dotsB = Ref<GameObject>(dotTray(s, box, "SecondNumber", 330, 200));
    kit::text(s, box, "Plus", "+", 150, {200, 200}, {0, 200, 0}, kInk);
    qm->question = Ref<Text>(kit::text(s, box, "Question", "1 + 1", 150, {1000, 180}, {0, -40, 0}, kInk));

    for (int i = 0; i < 3; ++i) {
        const float x = -380.0f + 380.0f * static_cast<float>(i);
        // No action is passed for the answers here. The manager receives just their labels, in
        // order from left to right.
        Button* b = kit::button(s, box, "Answer" + std::to_string(i + 1), "MoreGames/button_answer", {260, 260},
                                {x, -330, 0}, nullptr);
        Text* label = kit::text(s, &b->gameObject(), "Label", "", 130, {220, 180}, {0, 16, 0}, Color::white());
        qm->textList.emplace_back(label);
    }
    panel->setActive(false);
    return qm;
}

} // namespace

void addMoreGames(Scene& s, Button& moreButton) {
    GameObject* canvas = kit::canvas(s, "MoreGamesCanvas", 20);

    // The list of games, shown once the question has been answered.
    GameObject* games = backdrop(s, canvas, "MoreGamesPanel");
    GameObject* panel = kit::image(s, games, "GamesBox", "MoreGames/games_panel", kGamesSize, {0, -20, 0});
    kit::text(s, panel, "Title", uiText("moregames.title"), 96, {1200, 150}, {0, 515, 0}, Color::white());
    Ref<GameObject> gamesRef(games);
    kit::button(s, panel, "CloseGames", "MoreGames/button_close", {170, 170}, {820, 515, 0},
                [gamesRef] {
                    if (gamesRef) gamesRef->setActive(false);
                })
        ->gameObject()
        .tag = "CloseButton";
    GameObject* strip = Scene::createChild(*panel, "Games");
    strip->setLocalPosition({0, kStripY, 0});
    strip->addComponent<RectSize>(kStripSize.x, kStripSize.y);
    auto* row = strip->addComponent<LayoutGroup>();
    row->axis = LayoutGroup::Axis::horizontal;
    row->spacing = kEntrySpacing;
    row->alignment = {0.5f, 0.5f};
    auto* pager = panel->addComponent<MoreGamesPager>();
    Ref<MoreGamesPager> pages(pager);
    pager->content = Ref<GameObject>(strip);
    pager->perPage = 3;
    // The arrows are centred 910 from the middle and 150 wide, so they begin at 835, clear of a
    // full page of cards ending at 730, and stick out 45 past the panel's edge.
    pager->previous = Ref<GameObject>(&kit::button(s, panel, "PreviousGames", "UI/button_back", {150, 150},
                                                   {-kGamesSize.x / 2 + 30, kStripY, 0},
                                                   [pages] {
                                                       if (pages) pages->previousPage();
                                                   })
                                           ->gameObject());
    pager->next = Ref<GameObject>(
        &kit::button(s, panel, "NextGames", "UI/button_next", {150, 150}, {kGamesSize.x / 2 - 30, kStripY, 0}, [pages] {
             if (pages) pages->nextPage();
         })->gameObject());

    // The placeholder icon, kept where the checker finds its texture.
    GameObject* placeholder = Scene::createChild(*panel, "DefaultIcon");
    placeholder->addComponent<RawImage>()->texture = loadSprite("MoreGames/icon_placeholder");
    // Inactive, so it is not drawn over the panel; the checker reaches its RawImage through the
    // reference set below.
    placeholder->setActive(false);
    games->setActive(false);

    QuestionManager* question = gate(s, canvas);
    question->moreGamesPanel = gamesRef;

    auto* checker = canvas->addComponent<MoreGamesChecker>();
    checker->uiPrefab = Ref<GameObject>(entryTemplate(s));
    checker->uiPanel = Ref<GameObject>(strip);
    checker->defImage = Ref<RawImage>(placeholder->getComponent<RawImage>());
    checker->moreButton = Ref<GameObject>(&moreButton.gameObject());

    Ref<QuestionManager> ask(question);
    // The press leads to the question, not straight to the list. The reference is tested first, so
    // a press does nothing once the manager is gone.
    moreButton.addListener([ask] {
        if (ask) ask->openPanel();
    });
    moreButton.gameObject().setActive(false);
}

} // namespace ld
