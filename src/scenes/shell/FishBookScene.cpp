// The fish book.
//
//   Canvas
//     Book        the open book, behind the pages
//     Pages       Page1..Page4 (the sea areas: ten fish cards each), Page5 (the objects)
//                 a card "fishN" / "hidden_N": Picture (child 0), Name (1), Question (2)
//     Title       the ribbon; its Label names the page
//     Previous, Next  the page arrows, beside the book
//     Dots        a dot per page, its Fill (child 0) lit on the page shown
//     BackButton  to the menu
//     FishView    the large view over everything; a tap on it beside the frame closes it
//                 Frame / BigPicture (a tap speaks again), Frame / BigName, Frame / CloseView
#include "scenes/shell/FishBookScene.h"

#include "core/Engine.h"
#include "core/Resources.h"
#include "core/UI.h"
#include "progress/HiddenObjectsFile.h"
#include "scenes/FishRoster.h"
#include "scenes/SceneKit.h"
#include "scenes/ShellKit.h"
#include "shell/FishBookController.h"
#include "shell/SceneLoader.h"

#include <algorithm>
#include <cctype>

namespace ld {

namespace {

const Color kInk = Color::rgb(0x17324D);
const Color kQuestion = Color::rgb(0x0072B2);
constexpr int kAreas = 4;
constexpr Vec2 kBook{1560, 1120};
constexpr float kBookY = -50;
constexpr Vec2 kFishCard{260, 340};
constexpr Vec2 kObjectCard{190, 190};
constexpr float kArrowSize = 210;

Image* imageOf(GameObject* o) { return o->getComponent<Image>(); }

// A card: its picture, its name and the "?" that stands in for the name until it is found.
GameObject* card(Scene& s, GameObject& page, const std::string& key, const std::string& picture,
                 const std::string& name, Vec2 size, Vec3 at, Ref<FishBookController> book, int index) {
    const bool small = size.y < kFishCard.y;
    Button* b = kit::button(s, &page, key, small ? "UI/hidden_slot" : "UI/book_card", size, at, [book, index] {
        if (book) book->tapEntry(index);
    });
    const Vec2 window = small ? Vec2{size.x - 50, size.y - 50} : Vec2{200, 160};
    const Vec3 windowAt = small ? Vec3{0, 4, 0} : Vec3{0, 58, 0};
    GameObject* pic = kit::image(s, &b->gameObject(), "Picture", picture, window, windowAt);
    imageOf(pic)->preserveAspect = true;
    imageOf(pic)->raycastTarget = false;
    // Narrower than the card, so a long name breaks before it reaches the card's rim.
    kit::text(s, &b->gameObject(), "Name", name, 32, {216, 110}, {0, -86, 0}, kInk);
    // An object's tile has no room below its picture: its "?" lies on the silhouette.
    kit::text(s, &b->gameObject(), "Question", uiText("fishbook.unknown"), small ? 96 : 110,
              small ? size : Vec2{240, 130}, small ? Vec3{0, 0, 0} : Vec3{0, -88, 0},
              small ? Color::white() : kQuestion);
    return &b->gameObject();
}

} // namespace

void buildFishBook(Scene& s) {
    kit::audio(s);
    GameObject* cam = kit::mainCamera(s, Color::rgb(0x3FA3D8));
    Ref<SceneLoader> loader(cam->addComponent<SceneLoader>());
    const Vec2 view = kit::viewSize();
    kit::backdrop(s, "Menu/menu_bg");

    GameObject* bookObj = s.createObject("FishBook");
    auto* book = bookObj->addComponent<FishBookController>();
    Ref<FishBookController> bookRef(book);

    GameObject* canvas = kit::canvas(s, "Canvas", 10);
    GameObject* open = kit::image(s, canvas, "Book", "UI/book", kBook, {0, kBookY, 0});
    imageOf(open)->raycastTarget = false;

    GameObject* pages = s.createObject("Pages", canvas);
    pages->setLocalPosition({0, kBookY, 0});
    std::vector<GameObject*> areaPages;
    for (int a = 1; a <= kAreas + 1; ++a) {
        GameObject* p = s.createObject("Page" + std::to_string(a), pages);
        areaPages.push_back(p);
        book->pages.emplace_back(p);
        const std::string title = a <= kAreas ? "title_area" + std::to_string(a) : "title_objects";
        book->pageTitles.emplace_back(uiText("fishbook." + title));
        book->pageVoices.push_back("Sounds_Intro/book_page" + std::to_string(a) + "_");
    }

    // Two rows of five on each area's page, in the roster's order.
    int slot[kAreas] = {};
    for (const RosterFish& f : fishRoster()) {
        if (f.area < 1 || f.area > kAreas) continue;
        const int i = slot[f.area - 1]++;
        const Vec3 at{(static_cast<float>(i % 5) - 2) * 282, i < 5 ? 240.0f : -150.0f, 0};
        const std::string key = "fish" + std::to_string(f.number);
        const int index = static_cast<int>(book->entries.size());
        GameObject* c = card(s, *areaPages[static_cast<size_t>(f.area - 1)], key,
                             "MiniGames/fish" + std::to_string(f.number), uiText("fish.name." + key), kFishCard, at,
                             bookRef, index);
        book->entries.push_back({key, f.area - 1, Ref<GameObject>(c)});
    }
    // Four rows of six objects, in their numbers' order (a row and a half per area).
    for (int n = 0; n < kHiddenObjectCount; ++n) {
        const Vec3 at{(static_cast<float>(n % 6) - 2.5f) * 226, 320 - static_cast<float>(n / 6) * 212, 0};
        const std::string key = hiddenObjectName(n);
        const int index = static_cast<int>(book->entries.size());
        GameObject* c = card(s, *areaPages[kAreas], key, "HiddenObjects/" + key, "", kObjectCard, at, bookRef, index);
        book->entries.push_back({key, kAreas, Ref<GameObject>(c)});
    }

    GameObject* ribbon = kit::image(s, canvas, "Title", "UI/title_ribbon", {1000, 170}, {0, 640, 0});
    imageOf(ribbon)->raycastTarget = false;
    book->title = Ref<Text>(kit::text(s, ribbon, "Label", book->pageTitles[0], 80, {820, 110}, {0, 8, 0},
                                      Color::white()));

    // The arrows sit beside the book on every shape, never under the bottom edge.
    const float arrowX = std::min(view.x / 2 - kArrowSize / 2 - 20, kBook.x / 2 + kArrowSize / 2 + 30);
    Button* prev = kit::button(s, canvas, "Previous", "UI/button_previous", {kArrowSize, kArrowSize},
                               {-arrowX, kBookY, 0}, [bookRef] {
                                   if (bookRef) bookRef->previousPage();
                               });
    Button* next = kit::button(s, canvas, "Next", "UI/button_next", {kArrowSize, kArrowSize}, {arrowX, kBookY, 0},
                               [bookRef] {
                                   if (bookRef) bookRef->nextPage();
                               });
    book->previousButton = Ref<GameObject>(&prev->gameObject());
    book->nextButton = Ref<GameObject>(&next->gameObject());

    GameObject* dots = s.createObject("Dots", canvas);
    // On the page under the cards, clear of the sand's shells and stones.
    dots->setLocalPosition({0, kBookY - kBook.y / 2 + 115, 0});
    for (int d = 0; d <= kAreas; ++d) {
        GameObject* dot = kit::image(s, dots, "Dot" + std::to_string(d + 1), "UI/dot_off", {64, 64},
                                     {(static_cast<float>(d) - 2) * 96, 0, 0});
        imageOf(dot)->raycastTarget = false;
        imageOf(kit::image(s, dot, "Fill", "UI/dot_on", {64, 64}))->raycastTarget = false;
    }
    book->dots = Ref<GameObject>(dots);

    Button* back = kit::cornerButton(s, canvas, "BackButton", "UI/button_back", 190, SetUIForScreen::Position::upLeft,
                                     0.3f, 0.3f, [loader] {
                                         if (loader) loader->openScene("Menu");
                                     });
    back->gameObject().tag = "BackButton";
    book->backButton = Ref<GameObject>(&back->gameObject());

    // The large view: the shade takes every tap, so nothing under it is pressed.
    Button* shade = kit::button(s, canvas, "FishView", "", {view.x + 8, view.y + 8}, {}, [bookRef] {
        if (bookRef) bookRef->closeView();
    });
    imageOf(&shade->gameObject())->color = Color{0.02f, 0.08f, 0.14f, 0.72f};
    shade->tintWhenDisabled = false;
    GameObject* frame = kit::image(s, &shade->gameObject(), "Frame", "UI/panel", {1400, 1000}, {0, -10, 0});
    imageOf(frame)->raycastTarget = false;
    Button* bigPicture = kit::button(s, frame, "BigPicture", "", {1100, 620}, {0, 90, 0}, [bookRef] {
        if (bookRef) bookRef->tapEntry(bookRef->openEntry());
    });
    imageOf(&bigPicture->gameObject())->preserveAspect = true;
    imageOf(&bigPicture->gameObject())->hideWithoutSprite = true;
    book->bigPicture = Ref<Image>(imageOf(&bigPicture->gameObject()));
    book->bigName = Ref<Text>(kit::text(s, frame, "BigName", "", 96, {1200, 160}, {0, -350, 0}, kInk));
    Button* close = kit::button(s, frame, "CloseView", "UI/button_back", {170, 170}, {-640, 440, 0}, [bookRef] {
        if (bookRef) bookRef->closeView();
    });
    book->closeButton = Ref<GameObject>(&close->gameObject());
    book->bigView = Ref<GameObject>(&shade->gameObject());
    shade->gameObject().setActive(false);

    kit::loadingScreen(s);
}

} // namespace ld
