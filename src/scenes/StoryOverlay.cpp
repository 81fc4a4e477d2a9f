#include "scenes/StoryOverlay.h"

#include "audio/SoundManager.h"
#include "audio/VoiceLines.h"
#include "core/Animation.h"
#include "core/Camera.h"
#include "core/Engine.h"
#include "core/Resources.h"
#include "core/TweenPreset.h"
#include "core/UI.h"
#include "progress/Keys.h"
#include "scenes/SceneKit.h"
#include "scenes/ShellKit.h"
#include "shell/CinematicController.h"
#include "shell/SceneLoader.h"
#include "shell/StoryKeys.h"
#include "shell/StoryNarrator.h"

#include <cmath>

namespace ld {

namespace {

const Color kInk = Color::rgb(0x17324D);
// The pages' pictures go on past a 16:9 view as their mirror images, up to 21:9.
constexpr Vec2 kPageSize{3840, 1536};
constexpr float kWordsY = -590;

GameObject* picture(Scene& s, GameObject* parent, const std::string& name, const std::string& path, Vec2 size,
                    Vec3 pos = {}) {
    GameObject* o = kit::image(s, parent, name, path, size, pos);
    o->getComponent<Image>()->raycastTarget = false;
    return o;
}

// A sea-foam strip with one or two lines of the story's words, narrow enough to leave the
// pulsing tap hand its corner on a 4:3 screen.
GameObject* words(Scene& s, GameObject* parent, const std::string& name, float y, float height) {
    return picture(s, parent, name, "Story/words", {1440, height}, {0, y, 0});
}

Text* line(Scene& s, GameObject* panel, const std::string& name, const std::string& value, float y) {
    return kit::text(s, panel, name, value, 58, {1360, 90}, {0, y, 0}, kInk);
}

TweenPreset* preset(GameObject& o, TweenKind kind, Vec3 target, float time, Ease easing) {
    auto* p = o.addComponent<TweenPreset>();
    p->kind = kind;
    p->target = target;
    p->options.time = time;
    p->options.easing = easing;
    p->options.space = TweenSpace::local;
    return p;
}

// A gentle swell of the scale, for signs that ask to be tapped.
void pulse(GameObject& o, float amount, float rate) {
    auto* a = o.addComponent<Animator>();
    const Vec3 base = o.localScale();
    a->onUpdate = [base, amount, rate, t = 0.0f](Animator& an, float dt) mutable {
        t += dt * rate;
        const float k = 1 + amount * (0.5f + 0.5f * std::sin(t));
        an.gameObject().setLocalScale({base.x * k, base.y * k, base.z});
    };
}

} // namespace

GameObject* buildStory(Scene& s) {
    const std::string diverArt =
        prefs().getInt(std::string(keys::kGameCharacter)) == 1 ? "Diver/girl_preview" : "Diver/boy_preview";
    GameObject* story = kit::canvas(s, "Story", 50);
    auto* cine = story->addComponent<CinematicController>();
    Ref<CinematicController> me(cine);

    // ---- page 3, under the others: the reef ----
    GameObject* page3 = picture(s, story, "Page3", "Story/page3_bg", kPageSize);
    GameObject* swimmer = picture(s, page3, "Diver", diverArt, {760, 412}, {-2100, 40, 0});
    TweenPreset* swimIn = preset(*swimmer, TweenKind::position, {-60, 40, 0}, 2.2f, Ease::easeOutQuad);
    GameObject* hello = words(s, page3, "Hello", kWordsY, 250);
    line(s, hello, "Line1", uiText("story.page3.line1"), 48);
    line(s, hello, "Line2", uiText("story.page3.line2"), -48);
    hello->setActive(false);
    GameObject* caption = words(s, page3, "Caption", 600, 170);
    GameObject* page3Words = caption;
    GameObject* helloWords = hello;
    line(s, caption, "Line1", uiText("story.page3.caption"), 0);
    GameObject* go = picture(s, page3, "Go", "UI/button_play", {230, 230}, {760, -250, 0});
    pulse(*go, 0.12f, 4.0f);
    go->setActive(false);
    Ref<GameObject> goRef(go);
    swimIn->options.onComplete = [me, goRef] {
        if (!me) return;
        me->closePanel();
        prefs().setInt(std::string(keys::kStorySeen), 1);
        if (goRef) goRef->setActive(true);
    };
    page3->setActive(false);

    // ---- page 1: the sea seen from the shore ----
    GameObject* page1 = s.createObject("Page1", story);
    GameObject* shore = picture(s, page1, "Backdrop", "Story/page1_bg", kPageSize);
    // Clear of the sun, which a 4:3 view shows whole at its upper left, and of the skip
    // button in the upper right corner.
    picture(s, shore, "Cloud1", "Story/cloud", {440, 220}, {560, 560, 0});
    picture(s, shore, "Cloud2", "Story/cloud", {300, 150}, {120, 660, 0});
    GameObject* gull = picture(s, shore, "Seagull", "Story/seagull", {260, 170}, {-150, 430, 0});
    preset(*gull, TweenKind::position, {1900, 980, 0}, 2.6f, Ease::easeInQuad);
    GameObject* say = words(s, page1, "Words", kWordsY, 250);
    GameObject* page1Line1 = &line(s, say, "Line1", uiText("story.page1.line1"), 48)->gameObject();
    GameObject* page1Line2 = &line(s, say, "Line2", uiText("story.page1.line2"), -48)->gameObject();
    page1Line2->setActive(false);
    GameObject* glass = picture(s, page1, "Spyglass", "Story/spyglass", {620, 620}, {440, 90, 0});
    preset(*glass, TweenKind::scale, {1.25f, 1.25f, 1}, 0.9f, Ease::easeOutBack);
    picture(s, glass, "Question", "Story/question", {250, 250})->setActive(false);
    picture(s, glass, "LensFish", "Story/lens_fish", {440, 440})->setActive(false);

    // ---- page 2, over page 1: off to sea, and the dive ----
    GameObject* page2 = picture(s, story, "Page2", "Story/page2_bg", kPageSize, {0, kPageSize.y + 40, 0});
    GameObject* diving = picture(s, page2, "Diver", diverArt, {620, 336}, {-330, 70, 0});
    diving->setLocalEulerAngles({0, 0, -48});
    GameObject* off = words(s, page2, "Words", kWordsY, 250);
    line(s, off, "Line1", uiText("story.page2.line1"), 48);
    line(s, off, "Line2", uiText("story.page2.line2"), -48);
    TweenPreset* slideIn = preset(*page2, TweenKind::position, {0, 0, 0}, 1.0f, Ease::easeOutBounce);
    slideIn->options.onComplete = [me] {
        if (me) me->closePage();
    };
    page2->setActive(false);

    // Every caption is read out as it comes into view.
    auto* narrator = story->addComponent<StoryNarrator>();
    narrator->story = me;
    GameObject* inOrder[] = {page1Line1, page1Line2, off, page3Words, helloWords};
    const int fromStep[] = {1, 1, 1, 3, 3};
    for (int c = 0; c < voice::kStoryCaptions; ++c)
        narrator->captions.push_back({Ref<GameObject>(inOrder[c]), fromStep[c], voice::story(c + 1)});

    cine->page1 = Ref<GameObject>(page1);
    cine->page2 = Ref<GameObject>(page2);
    cine->page3 = Ref<GameObject>(page3);

    // ---- what the child touches ----
    const Vec2 view = kit::viewSize();
    Ref<GameObject> page2Ref(page2);
    Button* tap = kit::button(s, story, "StoryTap", "", {view.x + 8, view.y + 8}, {}, [me, page2Ref] {
        if (!me) return;
        GameObject* p2 = page2Ref.get();
        const bool wasShown = p2 && p2->activeSelf();
        me->next();
        // Page 2 arrives by sliding down; its landing closes page 1.
        if (p2 && !wasShown && p2->activeSelf())
            if (auto* slide = p2->getComponent<TweenPreset>()) slide->play();
    });
    tap->gameObject().getComponent<Image>()->color = Color{1, 1, 1, 0};

    GameObject* hint = picture(s, story, "TapHint", "Story/tap_hand", {190, 190});
    auto* corner = hint->addComponent<SetUIForScreen>();
    corner->setPosition = SetUIForScreen::Position::downRight;
    corner->distanceX = 0.4f;
    corner->distanceY = 0.4f;
    pulse(*hint, 0.15f, 5.0f);

    Button* skip = kit::cornerButton(s, story, "SkipStory", "UI/button_next", 190, SetUIForScreen::Position::upRight,
                                     0.3f, 0.3f, [] {
                                         Camera* cam = Engine::current().mainCamera();
                                         if (auto* loader = cam ? cam->gameObject().getComponent<SceneLoader>() : nullptr)
                                             loader->openScene("GamePlay1");
                                     });
    skip->gameObject().setActive(prefs().getInt(std::string(keys::kStorySeen)) == 1);

    // The way out, back to the level chooser: a fresh chooser, so a later visit starts
    // the story from its first page. The back key presses it too (it is the topmost
    // "BackButton" while the story shows).
    Ref<StoryNarrator> narratorRef(narrator);
    Button* back = kit::cornerButton(s, story, "StoryBack", "UI/button_back", 190, SetUIForScreen::Position::upLeft,
                                     0.3f, 0.3f, [narratorRef] {
                                         if (narratorRef) narratorRef->silence();
                                         playEffect(0);
                                         Engine::current().loadScene("LevelChooser");
                                     });
    back->gameObject().tag = "BackButton";

    story->setActive(false);
    return story;
}

} // namespace ld
