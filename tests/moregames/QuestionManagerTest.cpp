// The grown-ups' question: the sums it asks, its answers, which button opens what, and the
// box sliding in and out; on a small bench of its own and on the real menu.
#include "MenuFixture.h"

#include "core/Engine.h"
#include "core/Scene.h"
#include "core/Tween.h"
#include "core/UI.h"
#include "platform/headless/TableHttpClient.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace ld::test {
namespace {

// The manager with its panel, box, three answer buttons and the panel it guards.
struct QuestionBench : ::testing::Test {
    Engine engine{EngineConfig{1366, 768, 1, "."}};
    QuestionManager* q = nullptr;
    GameObject* box = nullptr;
    GameObject* guarded = nullptr;
    std::vector<std::string> log;

    void SetUp() override {
        logging::setStderr(false);
        logging::setSink([this](const std::string& l) { log.push_back(l); });
        engine.registerScene("Bench", [this](Scene& s) {
            GameObject* root = s.createObject("QuestionManager");
            q = root->addComponent<QuestionManager>();
            GameObject* panel = Scene::createChild(*root, "Panel");
            box = Scene::createChild(*panel, "Box");
            GameObject* up = s.createObject("Up");
            GameObject* down = s.createObject("Down");
            down->setLocalPosition({0, -10, 0});
            box->setLocalPosition(down->localPosition());
            q->up = Ref<GameObject>(up);
            q->down = Ref<GameObject>(down);
            q->question = Ref<Text>(Scene::createChild(*box, "Question")->addComponent<Text>());
            for (int i = 0; i < 3; ++i) {
                GameObject* b = Scene::createChild(*box, "Answer" + std::to_string(i + 1));
                b->addComponent<Button>();
                q->textList.emplace_back(Scene::createChild(*b, "Label")->addComponent<Text>());
            }
            guarded = s.createObject("MoreGamesPanel");
            guarded->setActive(false);
            q->moreGamesPanel = Ref<GameObject>(guarded);
            panel->setActive(false);
        });
        engine.loadSceneNow("Bench");
    }
    void TearDown() override {
        logging::setSink(nullptr);
        logging::setStderr(true);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine.frame(1.0f / 60.0f);
    }
    GameObject* panel() { return q->gameObject().child(0); }
    Button* buttonWith(int value) {
        for (const auto& l : q->textList)
            if (l->text == std::to_string(value)) return l->gameObject().parent()->getComponent<Button>();
        return nullptr;
    }
    int sum() const { return q->firstNumber() + q->secondNumber(); }
    Button* wrongButton() {
        for (const auto& l : q->textList)
            if (l->text != std::to_string(sum())) return l->gameObject().parent()->getComponent<Button>();
        return nullptr;
    }
};

TEST_F(QuestionBench, EverySumIsTwoToNineWithThreeDifferentAnswers) {
    std::set<std::string> rightButtons;
    for (std::uint32_t seed = 0; seed < 1000; ++seed) {
        engine.random().seed(seed);
        q->openPanel();
        SCOPED_TRACE(q->question->text);
        const int a = q->firstNumber(), b = q->secondNumber();
        ASSERT_GE(a, 1);
        ASSERT_GE(b, 1);
        ASSERT_GE(a + b, 2);
        ASSERT_LE(a + b, 9);
        ASSERT_EQ(q->question->text, std::to_string(a) + " + " + std::to_string(b));
        std::set<int> answers;
        for (const auto& l : q->textList) {
            const int v = std::stoi(l->text);
            ASSERT_GE(v, 1);
            ASSERT_LE(v, 9);
            answers.insert(v);
            ASSERT_EQ(l->gameObject().parent()->getComponent<Button>()->listenerCount(), 1);
        }
        ASSERT_EQ(answers.size(), 3u) << "three different answers";
        ASSERT_EQ(answers.count(a + b), 1u) << "one of them right";
        rightButtons.insert(buttonWith(a + b)->gameObject().name);
        q->closePanel();
    }
    EXPECT_EQ(rightButtons.size(), 3u) << "the right answer comes on every button";
}

TEST_F(QuestionBench, OnlyTheRightAnswerOpensThePanelAndAButtonKeepsTheLatestQuestionsListener) {
    q->openPanel();
    frames(70);
    EXPECT_EQ(box->position().y, 0) << "the box rests at up";
    Button* right = buttonWith(sum());

    // Until the right button of one question holds a wrong answer of a later one.
    for (int tries = 0; tries < 100 && buttonWith(sum()) == right; ++tries) {
        q->closePanel();
        frames(40);
        q->openPanel();
        frames(70);
    }
    ASSERT_NE(buttonWith(sum()), right);
    EXPECT_TRUE(right->click());
    EXPECT_EQ(log, std::vector<std::string>{"Wrong"});
    EXPECT_FALSE(guarded->activeSelf());

    // The box slides away in half a second; meanwhile no answer opens anything.
    frames(10);
    EXPECT_TRUE(panel()->activeSelf());
    buttonWith(sum())->click();
    EXPECT_FALSE(guarded->activeSelf()) << "no second guess at the question just missed";
    frames(25);
    EXPECT_FALSE(panel()->activeSelf());
    EXPECT_EQ(box->position().y, -10);

    q->openPanel();
    frames(20); // still sliding in: the right answer counts at once
    buttonWith(sum())->click();
    EXPECT_TRUE(guarded->activeSelf());
    EXPECT_FALSE(panel()->activeSelf());
    EXPECT_EQ(box->position().y, -10) << "back down at once";
    frames(70);
    EXPECT_EQ(box->position().y, -10) << "and the slide-in does not go on";
    EXPECT_EQ(log.size(), 1u);
}

TEST_F(QuestionBench, ClosingWithoutAnAnswerOpensNothing) {
    q->openPanel();
    frames(30);
    q->closePanel();
    frames(31);
    EXPECT_FALSE(panel()->activeSelf());
    EXPECT_FALSE(guarded->activeSelf());
    EXPECT_TRUE(log.empty()) << "a close is no wrong answer";
    for (const auto& l : q->textList) EXPECT_EQ(l->gameObject().parent()->getComponent<Button>()->listenerCount(), 0);

    // Opened again while it slides out: it comes back up and stays.
    q->openPanel();
    frames(70);
    q->closePanel();
    frames(10);
    q->openPanel();
    frames(80);
    EXPECT_TRUE(panel()->activeSelf());
    EXPECT_EQ(box->position().y, 0);
}

// On the menu: the button appears once the internet check passes; a wrong answer opens
// nothing, the next question's right answer opens the list.
struct QuestionOnTheMenu : MenuFixture {};

TEST_F(QuestionOnTheMenu, AWrongAnswerOpensNothingAndTheRightOneOpensTheList) {
    auto table = std::make_unique<TableHttpClient>();
    table->answer("http://games.test/probe", 200, "online");
    table->answer("http://games.test/more_games/more.php", 200, "[]");
    openMenu(std::move(table), [](MoreGamesChecker& c) {
        c.probeUrl = "http://games.test/probe";
        c.probeMarker = "online";
        c.listUrl = "http://games.test/more_games/more.php";
    });
    frames(3);
    ASSERT_TRUE(buttonShown());
    ASSERT_TRUE(openQuestion());
    ASSERT_TRUE(answer(false));
    EXPECT_FALSE(gamesShown());
    seconds(0.6f);
    EXPECT_FALSE(find("QuestionPanel"));
    EXPECT_EQ(std::count(log.begin(), log.end(), "Wrong"), 1);

    // The menu beneath answers again, and the question is asked anew.
    ASSERT_TRUE(openQuestion());
    ASSERT_TRUE(answer(true));
    EXPECT_TRUE(gamesShown());
    EXPECT_FALSE(find("QuestionPanel"));
    EXPECT_TRUE(tapObject("CloseGames"));
    EXPECT_FALSE(gamesShown());
    EXPECT_TRUE(opened.empty());
}

TEST_F(QuestionOnTheMenu, TheQuestionCoversTheMenuUntilItIsClosed) {
    auto table = std::make_unique<TableHttpClient>();
    table->answer("http://games.test/probe", 200, "online");
    openMenu(std::move(table), [](MoreGamesChecker& c) {
        c.probeUrl = "http://games.test/probe";
        c.probeMarker = "online";
        c.listUrl = "http://games.test/more_games/more.php";
    });
    frames(3);
    ASSERT_TRUE(openQuestion());
    // The play button lies under the question's backdrop: a tap there starts nothing.
    auto play = engine->ui().tapPoint(*find("PlayButton"));
    ASSERT_TRUE(play);
    EXPECT_NE(engine->ui().elementAt(*play), find("PlayButton"));
    ASSERT_TRUE(tapObject("CloseQuestion"));
    seconds(0.6f);
    EXPECT_FALSE(find("QuestionPanel"));
    EXPECT_EQ(engine->ui().elementAt(*play), find("PlayButton"));
    EXPECT_FALSE(gamesShown());
}

} // namespace
} // namespace ld::test
