// The picture story: CinematicController's steps on a small stand-in story whose parts
// are plain objects, and the real story over the level chooser, tapped through into the
// first area.
#include "ShellFixture.h"

#include "core/Audio.h"
#include "core/Resources.h"
#include "core/Scene.h"
#include "core/TweenPreset.h"
#include "core/UIImage.h"
#include "shell/CinematicController.h"
#include "shell/SceneLoader.h"

#include <initializer_list>

namespace ld::test {
namespace {

// The paths the story switches, each below a page with its own Image so fades show.
struct StoryBench : ShellFixture {
    CinematicController* cine = nullptr;
    GameObject* pages[3] = {};
    int presetPlays = 0;

    void SetUp() override {
        start();
        engine->registerScene("StoryBench", [this](Scene& s) {
            GameObject* cam = s.createObject("Main Camera");
            cam->tag = "MainCamera";
            cam->addComponent<Camera>();
            cam->addComponent<SceneLoader>();
            auto page = [&s](const std::string& name) {
                GameObject* p = s.createObject(name);
                p->addComponent<Image>();
                for (int c = 0; c < 3; ++c) {
                    GameObject* child = Scene::createChild(*p, name + "/" + std::to_string(c));
                    child->addComponent<Image>();
                    for (int g = 0; g < 3; ++g) Scene::createChild(*child, child->name + "/" + std::to_string(g));
                }
                return p;
            };
            pages[0] = page("page1");
            pages[1] = page("page2");
            pages[2] = page("page3");
            // The parts that start hidden in a real story.
            for (GameObject* o : {at(0, {2, 0}), at(0, {2, 1}), at(0, {1, 1}), at(2, {1})}) o->setActive(false);
            pages[1]->setActive(false);
            pages[2]->setActive(false);
            for (GameObject* o : {at(0, {2}), at(0, {0, 2}), at(2, {0})}) {
                auto* p = o->addComponent<TweenPreset>();
                p->kind = TweenKind::scale;
                p->target = {2, 2, 2};
                p->options.time = 0.1f;
                p->options.onComplete = [this] { ++presetPlays; };
            }
            cine = s.createObject("Story")->addComponent<CinematicController>();
            cine->page1 = Ref<GameObject>(pages[0]);
            cine->page2 = Ref<GameObject>(pages[1]);
            cine->page3 = Ref<GameObject>(pages[2]);
        });
        engine->registerScene("GamePlay1", [](Scene&) {});
        engine->loadSceneNow("StoryBench");
        frames(1);
    }
    GameObject* at(int page, std::initializer_list<int> path) {
        GameObject* o = pages[page];
        for (int i : path) o = o->child(i);
        return o;
    }
    bool shown(int page, std::initializer_list<int> path) { return at(page, path)->activeSelf(); }
    float alpha(GameObject* o) { return o->getComponent<Image>()->color.a; }
    // The active flag of every object of the story, to see that a tap changed nothing.
    std::string snapshot() {
        std::string out;
        for (GameObject* p : pages) {
            out += p->activeSelf() ? '1' : '0';
            for (auto& c : p->children()) {
                out += c->activeSelf() ? '1' : '0';
                for (auto& g : c->children()) out += g->activeSelf() ? '1' : '0';
            }
        }
        return out + std::to_string(cine->page) + "/" + std::to_string(presetPlays);
    }
    void closeFirstPage() {
        for (int i = 0; i < 3; ++i) cine->next();
        cine->closePage();
        seconds(2.1f);
    }
};

TEST_F(StoryBench, TheFirstThreeTapsRevealPageOneAndTheFourthDoesNothing) {
    cine->next();
    EXPECT_TRUE(shown(0, {2, 0}));
    EXPECT_FALSE(shown(0, {2, 1}));

    cine->next();
    EXPECT_FALSE(shown(0, {2, 0}));
    EXPECT_TRUE(shown(0, {2, 1}));
    EXPECT_TRUE(shown(0, {1, 1}));
    EXPECT_FALSE(pages[1]->activeSelf());

    cine->next();
    EXPECT_TRUE(pages[1]->activeSelf()) << "page 2 comes over page 1";
    seconds(0.3f);
    EXPECT_EQ(presetPlays, 2) << "the picture's and the backdrop part's presets";
    EXPECT_EQ(cine->page, 1) << "only the scene closes the first page";

    const std::string before = snapshot();
    cine->next();
    seconds(0.3f);
    EXPECT_EQ(snapshot(), before);
}

TEST_F(StoryBench, ClosingTheFirstPageFadesItThenShowsPageThreeUnderPageTwo) {
    for (int i = 0; i < 3; ++i) cine->next();
    cine->closePage();
    EXPECT_FALSE(shown(0, {2}));
    seconds(1.0f);
    EXPECT_EQ(cine->page, 1);
    // easeOutExpo: most of the fade is done in the first half.
    EXPECT_LT(alpha(pages[0]), 0.1f);
    EXPECT_GT(alpha(pages[0]), 0.0f);
    seconds(1.1f);
    EXPECT_EQ(cine->page, 2);
    EXPECT_EQ(cine->clickCount, 0);
    EXPECT_FALSE(pages[0]->activeSelf());
    EXPECT_TRUE(pages[1]->activeSelf());
    EXPECT_TRUE(pages[2]->activeSelf());
}

TEST_F(StoryBench, ClosePageIsIgnoredOnEveryOtherStep) {
    closeFirstPage();
    ASSERT_EQ(cine->page, 2);
    cine->closePage();
    seconds(2.5f);
    EXPECT_EQ(cine->page, 2);
    EXPECT_TRUE(pages[1]->activeSelf());
}

TEST_F(StoryBench, TheFirstTapOnPageTwoFadesItAwayAndLaterTapsAreIgnored) {
    closeFirstPage();
    cine->next();
    cine->next();
    seconds(2.1f);
    EXPECT_EQ(cine->page, 3) << "one fade, one step";
    EXPECT_FALSE(pages[1]->activeSelf());
    EXPECT_TRUE(pages[2]->activeSelf());
}

TEST_F(StoryBench, PageThreeRevealsOnceAndWaitsForTheScene) {
    closeFirstPage();
    cine->next();
    seconds(2.1f);
    ASSERT_EQ(cine->page, 3);
    const int playsBefore = presetPlays;
    cine->next();
    seconds(0.3f);
    EXPECT_EQ(presetPlays, playsBefore + 1);
    EXPECT_TRUE(shown(2, {1}));
    const std::string before = snapshot();
    cine->next();
    seconds(0.3f);
    EXPECT_EQ(snapshot(), before);

    cine->closePanel();
    EXPECT_EQ(cine->page, 4);
    EXPECT_TRUE(pages[2]->activeSelf()) << "page 3 stays until the last tap";
}

TEST_F(StoryBench, EveryTapOfTheLastStepOpensTheFirstArea) {
    cine->page = 4;
    cine->next();
    EXPECT_FALSE(pages[2]->activeSelf());
    seconds(1.0f);
    cine->next(); // a second tap during the loading screen asks again; no harm done
    seconds(1.2f);
    EXPECT_EQ(scene(), "GamePlay1");
}

TEST_F(StoryBench, AStepOutsideTheStoryDoesNothing) {
    for (int page : {0, 5, -3}) {
        cine->page = page;
        const std::string before = snapshot();
        cine->next();
        seconds(0.2f);
        EXPECT_EQ(snapshot(), before) << page;
    }
    seconds(2.5f);
    EXPECT_EQ(scene(), "StoryBench");
}

// The real story, as a child meets it: tapped on its tap target with the scene's own
// timings, ending in the first area; the second time it can be skipped.
struct StoryOverlayTest : ShellFixture {
    // A clip for every caption in both voices, named by its path.
    void giveStoryVoices() {
        for (int c = 1; c <= 5; ++c)
            for (int who = 0; who < 2; ++who) {
                const std::string path = "Sounds_Intro/story" + std::to_string(c) + "_" + std::to_string(who);
                auto clip = std::make_shared<AudioClip>();
                clip->name = path;
                clip->length = 5.0f;
                engine->resources().addClip(path, clip);
            }
    }
};

TEST_F(StoryOverlayTest, TappingThroughTheStoryArrivesInTheFirstArea) {
    load("LevelChooser");
    EXPECT_EQ(find("Story"), nullptr) << "hidden until the first area's page is tapped";
    ASSERT_TRUE(tapObject("AreaPage1"));
    ASSERT_NE(find("Story"), nullptr);
    EXPECT_EQ(find("SkipStory"), nullptr) << "nothing to skip before it was seen";
    auto* cine = find("Story")->getComponent<CinematicController>();

    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(tapObject("StoryTap"));
        seconds(0.4f);
    }
    seconds(3.2f); // page 2 slides in, page 1 fades beneath it
    EXPECT_EQ(cine->page, 2);
    tapObject("StoryTap");
    seconds(2.3f);
    EXPECT_EQ(cine->page, 3);
    tapObject("StoryTap");
    seconds(2.5f); // the diver swims in
    EXPECT_EQ(cine->page, 4);
    EXPECT_EQ(store.getInt("StorySeen"), 1);
    EXPECT_NE(find("Go"), nullptr) << "the sign that the last tap starts the dive";
    tapObject("StoryTap");
    seconds(2.2f);
    EXPECT_EQ(scene(), "GamePlay1");
}

// Each caption is read out in the chosen voice as it comes into view; the pages' own
// timings decide when.
TEST_F(StoryOverlayTest, EveryCaptionIsReadOutAsItComesIntoView) {
    for (int character : {0, 1}) {
        SCOPED_TRACE(character);
        store.setInt("GameCharacter", character);
        store.setInt("Sound", 1);
        load("LevelChooser");
        giveStoryVoices();
        frames(2); // sound on from the next physics step
        AudioSource* voice = find("Sound&MusicManager")->getComponent<AudioSource>();
        auto heard = [voice] { return voice->isPlaying() && voice->clip ? voice->clip->name : std::string(); };
        const std::string who = "_" + std::to_string(character);

        // What the child does, how long it then waits, and the caption it then hears
        // ("" when the step shows no new words).
        struct Step {
            const char* tap;
            float wait;
            std::string caption;
        };
        // Page 3 lies under page 2 from the end of step 1, and its caption is read only
        // once page 2's fade has uncovered it.
        const Step steps[] = {
            {"AreaPage1", 0.1f, "story1"}, {"StoryTap", 0.5f, ""},       {"StoryTap", 0.1f, "story2"},
            {"StoryTap", 0.1f, "story3"},  {nullptr, 3.2f, ""},          {"StoryTap", 0.1f, ""},
            {nullptr, 2.3f, "story4"},     {"StoryTap", 0.1f, "story5"},
        };
        int n = 0;
        for (const Step& st : steps) {
            SCOPED_TRACE(n++);
            voice->stop();
            if (st.tap) {
                ASSERT_TRUE(tapObject(st.tap));
            }
            seconds(st.wait);
            EXPECT_EQ(heard(), st.caption.empty() ? "" : "Sounds_Intro/" + st.caption + who);
        }
    }
}

// The way out of the story: its back button, or the back key (which presses the topmost
// back button), leaves it for the level chooser, silenced, and the next visit starts on
// the first page again.
TEST_F(StoryOverlayTest, TheBackButtonLeavesTheStoryForTheChooser) {
    store.setInt("Sound", 1);
    load("LevelChooser");
    giveStoryVoices();
    frames(2);
    ASSERT_TRUE(tapObject("AreaPage1"));
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(tapObject("StoryTap"));
        seconds(0.4f);
    }
    ASSERT_NE(find("StoryBack"), nullptr);
    EXPECT_EQ(find("StoryBack")->tag, "BackButton");
    ASSERT_TRUE(find("Sound&MusicManager")->getComponent<AudioSource>()->isPlaying()) << "a caption is being read";
    ASSERT_TRUE(tapObject("StoryBack"));
    frames(2);
    EXPECT_EQ(scene(), "LevelChooser");
    EXPECT_EQ(find("Story"), nullptr) << "the chooser shows again";
    EXPECT_NE(find("AreaPage1"), nullptr);
    EXPECT_FALSE(find("Sound&MusicManager")->getComponent<AudioSource>()->isPlaying());
    seconds(2.5f);
    EXPECT_EQ(scene(), "LevelChooser") << "no level was opened";

    ASSERT_TRUE(tapObject("AreaPage1"));
    auto* cine = find("Story")->getComponent<CinematicController>();
    EXPECT_EQ(cine->page, 1);
    EXPECT_EQ(cine->clickCount, 0);
    EXPECT_TRUE(find("Page1")->activeSelf());
}

TEST_F(StoryOverlayTest, ASeenStoryCanBeSkipped) {
    store.setInt("StorySeen", 1);
    load("LevelChooser");
    ASSERT_TRUE(tapObject("AreaPage1"));
    ASSERT_NE(find("SkipStory"), nullptr);
    ASSERT_TRUE(tapObject("SkipStory"));
    seconds(2.2f);
    EXPECT_EQ(scene(), "GamePlay1");
}

} // namespace
} // namespace ld::test
