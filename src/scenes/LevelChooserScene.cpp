// The level chooser: the four sea areas as pages of a horizontal scroll view, each with
// its picture, its name and its lock cover; the dot row below; the back button; and,
// over all of it, the picture story that the first area's page opens.
//
//   Canvas
//     LevelPager   ScrollView + ScrollPager (takes the drags between the pictures too)
//       Viewport   the whole view
//         Content  four views wide; children AreaPage1..4, each: Lock (child 0), Name
//     Dots         DotN (a socket) with its Fill (child 0, shown at scale 100)
//     SwipeHand    glides over the pages until the child has swiped once
//     BackButton
//   Story          see StoryOverlay.h
#include "scenes/LevelChooserScene.h"

#include "audio/SoundManager.h"
#include "audio/VoiceLines.h"
#include "core/Resources.h"
#include "core/Tween.h"
#include "core/UI.h"
#include "scenes/SceneKit.h"
#include "scenes/ShellKit.h"
#include "scenes/StoryOverlay.h"
#include "shell/LevelChooserAnimManager.h"
#include "shell/SceneLoader.h"
#include "shell/ScreenVoice.h"
#include "shell/ScrollPager.h"
#include "shell/SpriteCollection.h"
#include "shell/SwipeHint.h"

namespace ld {

namespace {

constexpr Vec2 kPicture{1600, 1000};
constexpr float kPageY = -30;
constexpr float kDotSize = 92;

// A locked area's cover: the picture darkened, a padlock on it. It takes the press, so a
// locked page never opens; the padlock wiggles and a voice says which area to finish
// first.
void lockCover(Scene& s, GameObject& page, int area) {
    Button* cover = kit::button(s, &page, "Lock", "Chooser/lock_shade", kPicture, {}, nullptr);
    GameObject* padlock = kit::image(s, &cover->gameObject(), "Padlock", "UI/lock", {340, 340});
    padlock->getComponent<Image>()->raycastTarget = false;
    Ref<GameObject> lockRef(padlock);
    cover->addListener([lockRef, area] {
        if (lockRef) Tween::shakeScale(lockRef.get(), {0.25f, 0.25f, 0}, 0.5f);
        if (area > 1) playVoiceLine(voice::locked(area));
    });
}

} // namespace

void buildLevelChooser(Scene& s) {
    kit::audio(s);
    GameObject* cam = kit::mainCamera(s, Color::rgb(0x1F6FA8));
    Ref<SceneLoader> loader(cam->addComponent<SceneLoader>());
    kit::backdrop(s, "Chooser/chooser_bg");

    GameObject* fishGroup = s.createObject("FishGroup");
    kit::swimmingFish(s, *fishGroup, 4, {-10.0f, 6.3f}, 1.1f, 1.0f);
    kit::swimmingFish(s, *fishGroup, 7, {12.0f, -6.7f}, -0.9f, 1.0f);
    kit::swimmingFish(s, *fishGroup, 9, {2.0f, 6.6f}, -1.3f, 0.9f);
    s.createObject("LevelChooserAnim")->addComponent<LevelChooserAnimManager>()->fishGroup = Ref<GameObject>(fishGroup);

    // The area pictures, looked up by position for the pages.
    auto* pictures = s.createObject("AreaPictures")->addComponent<SpriteCollection>();
    for (int a = 1; a <= 4; ++a) pictures->sprites.push_back(loadSprite("Chooser/area" + std::to_string(a)));

    GameObject* canvas = kit::canvas(s, "Canvas", 10);
    const Vec2 view = kit::viewSize();
    GameObject* pagerObj = kit::image(s, canvas, "LevelPager", "", view, {}, Color{1, 1, 1, 0});
    auto* scroll = pagerObj->addComponent<ScrollView>();
    auto* pager = pagerObj->addComponent<ScrollPager>();
    GameObject* viewport = s.createObject("Viewport", pagerObj);
    viewport->addComponent<RectSize>(view.x, view.y);
    GameObject* content = s.createObject("Content", viewport);
    content->addComponent<RectSize>(4 * view.x, view.y);
    content->setLocalPosition({1.5f * view.x, 0, 0}); // page 1 in view
    scroll->viewport = Ref<GameObject>(viewport);
    scroll->content = Ref<GameObject>(content);
    Ref<ScrollPager> pagerRef(pager);
    scroll->onValueChanged.addListener([pagerRef](float) {
        if (pagerRef) pagerRef->calculatePageValue();
    });

    GameObject* story = buildStory(s);
    Ref<GameObject> storyRef(story);
    for (int a = 1; a <= 4; ++a) {
        const float x = (static_cast<float>(a) - 2.5f) * view.x;
        const std::string level = "GamePlay" + std::to_string(a);
        Button* page = kit::button(s, content, "AreaPage" + std::to_string(a), "", kPicture, {x, kPageY, 0},
                                   [loader, storyRef, a, level] {
                                       // The first area starts with the story.
                                       if (a == 1) {
                                           if (storyRef) storyRef->setActive(true);
                                       } else if (loader) {
                                           loader->openScene(level);
                                       }
                                   });
        page->gameObject().getComponent<Image>()->sprite = pictures->GetSprite(a - 1);
        lockCover(s, page->gameObject(), a);
        GameObject* ribbon = kit::image(s, &page->gameObject(), "Name", "UI/title_ribbon", {1000, 170},
                                        {0, kPicture.y / 2 + 50, 0});
        ribbon->getComponent<Image>()->raycastTarget = false;
        kit::text(s, ribbon, "Label", uiText("levelchooser.area" + std::to_string(a)), 80, {820, 110}, {0, 8, 0},
                  Color::white());
    }

    GameObject* dots = s.createObject("Dots", canvas);
    dots->setLocalPosition({0, kPageY - kPicture.y / 2 - 95, 0});
    for (int d = 0; d < 4; ++d) {
        GameObject* dot = kit::image(s, dots, "Dot" + std::to_string(d + 1), "UI/dot_off", {kDotSize, kDotSize},
                                     {(static_cast<float>(d) - 1.5f) * 130, 0, 0});
        dot->getComponent<Image>()->raycastTarget = false;
        // The fill is shown at scale 100, so its rectangle is a hundredth of its size.
        GameObject* fill = kit::image(s, dot, "Fill", "UI/dot_on", {kDotSize / 100, kDotSize / 100});
        fill->getComponent<Image>()->raycastTarget = false;
        fill->setLocalScale(d == 0 ? Vec3{100, 100, 100} : Vec3{0, 0, 0});
    }
    pager->circleBar = Ref<GameObject>(dots);

    // Until the child has swiped once, a hand glides over the pages to show how.
    GameObject* hand = kit::image(s, canvas, "SwipeHand", "Story/tap_hand", {230, 230}, {0, kPageY - 260, 0});
    hand->getComponent<Image>()->raycastTarget = false;
    auto* swipe = hand->addComponent<SwipeHint>();
    swipe->pager = Ref<ScrollPager>(pager);
    swipe->hand = Ref<GameObject>(hand);
    canvas->addComponent<ScreenVoice>()->line = std::string(voice::kChooser);

    kit::cornerButton(s, canvas, "BackButton", "UI/button_back", 190, SetUIForScreen::Position::upLeft, 0.3f, 0.3f,
                      [loader] {
                          if (loader) loader->openScene("Menu");
                      })
        ->gameObject()
        .tag = "BackButton";

    kit::loadingScreen(s);
}

} // namespace ld
