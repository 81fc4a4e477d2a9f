// The grown-ups' gate: what it asks (a tiny scene, many openings) and what it lets
// through on the menu (the real scene, tapped like a parent would).
#include "ShellFixture.h"

#include "core/Scene.h"
#include "core/UIText.h"
#include "shell/GrownUpGate.h"

#include <set>

namespace ld::test {
namespace {

// A gate with its panel and four labels, as the scene lays it out, without buttons.
struct TinyGate {
    // The loaded scene owns the gate, so the pointer below is good only while this engine keeps
    // that scene.
    Engine engine;
    GrownUpGate* gate = nullptr;
    int passed = 0, refused = 0;

    explicit TinyGate(std::uint32_t seed) : engine(EngineConfig{800, 600, seed, "."}) {
        // The builder and both callbacks keep this object's address, so a TinyGate has to stay
        // where it was constructed. They run after the member initialisers, so nothing sets the
        // pointer or the counts back afterwards.
        engine.registerScene("Gate", [this](Scene& s) {
            GameObject* root = s.createObject("Gate");
            gate = root->addComponent<GrownUpGate>();
            GameObject* panel = Scene::createChild(*root, "Panel");
            gate->question = Ref<Text>(Scene::createChild(*panel, "Question")->addComponent<Text>());
            for (std::size_t i = 0; i < gate->answers.size(); ++i)
                gate->answers[i] = Ref<Text>(Scene::createChild(*panel, "A" + std::to_string(i))->addComponent<Text>());
            gate->onPassed = [this] { ++passed; };
            gate->onRefused = [this] { ++refused; };
            // Only the panel is hidden. The gate sits on the root above it and stays active, so it
            // can still be opened.
            panel->setActive(false);
        });
        engine.loadSceneNow("Gate");
        engine.frame(1.0f / 60);
    }
};

TEST(GrownUpGate, AsksTwoDigitSumsWithFourDifferentAnswersOneOfThemRight) {
    TinyGate t(7);
    std::set<int> rightPlaces;
    // No frames run between openings: a gate that was passed must open again at once, without the
    // rest that follows a wrong answer.
    for (int opening = 0; opening < 300; ++opening) {
        t.gate->openGate();
        for (int q = 0; q < GrownUpGate::kQuestionCount; ++q) {
            SCOPED_TRACE(testing::Message() << "opening " << opening << " question " << q);
            // An assertion, because every check below would otherwise look at the wrong question.
            // It also shows that each opening starts at 0 and each right answer moves on by one.
            ASSERT_EQ(t.gate->questionNumber(), q);
            // Two numbers from 10 to 49 add up to 20 to 98, so the sum always has two digits, like
            // the wrong answers beside it.
            const int a = t.gate->firstNumber(), b = t.gate->secondNumber(), sum = a + b;
            EXPECT_GE(a, 10);
            EXPECT_LE(a, 49);
            EXPECT_GE(b, 10);
            EXPECT_LE(b, 49);
            EXPECT_EQ(t.gate->question->text, std::to_string(a) + " + " + std::to_string(b));
            std::set<int> shown;
            bool sameLastDigit = false;
            for (int i = 0; i < GrownUpGate::kAnswerCount; ++i) {
                const int n = t.gate->shownAnswer(i);
                EXPECT_EQ(t.gate->answers[static_cast<std::size_t>(i)]->text, std::to_string(n));
                EXPECT_GE(n, 10);
                EXPECT_LE(n, 99);
                // Compares two yes-or-no values, so it fails both when the right button lacks the
                // sum and when another button shows it.
                EXPECT_EQ(n == sum, i == t.gate->rightIndex());
                // For 23 + 34 = 57, a wrong answer such as 47 or 67 counts here, because it also
                // ends in 7.
                if (n != sum && n % 10 == sum % 10) sameLastDigit = true;
                shown.insert(n);
            }
            // The set drops repeats, so a number shown twice would leave fewer than four.
            EXPECT_EQ(shown.size(), 4u) << "four different answers";
            EXPECT_TRUE(sameLastDigit) << "the last digit alone does not give the sum away";
            rightPlaces.insert(t.gate->rightIndex());
            t.gate->answer(t.gate->rightIndex());
        }
    }
    EXPECT_EQ(rightPlaces.size(), 4u) << "the right answer comes on every button";
    // One pass for each opening, not one for each right answer.
    EXPECT_EQ(t.passed, 300);
    EXPECT_EQ(t.refused, 0);
}

TEST(GrownUpGate, AWrongAnswerAtEitherQuestionClosesTheGateForAWhileAndTheNextOpeningStartsAgain) {
    // A new gate for each round, so neither the rest nor the counts of the first round reach the
    // second.
    for (int wrongAt = 0; wrongAt < GrownUpGate::kQuestionCount; ++wrongAt) {
        SCOPED_TRACE(wrongAt);
        TinyGate t(3);
        t.gate->openGate();
        for (int q = 0; q < wrongAt; ++q) t.gate->answer(t.gate->rightIndex());
        // The next button, wrapping round from 3 to 0, is never the right one.
        t.gate->answer((t.gate->rightIndex() + 1) % GrownUpGate::kAnswerCount);
        EXPECT_FALSE(t.gate->isOpen());
        EXPECT_EQ(t.refused, 1);
        // Taps that reach a closed gate do nothing, the right button included.
        for (int i = 0; i < GrownUpGate::kAnswerCount; ++i) t.gate->answer(i);
        EXPECT_EQ(t.passed, 0);
        // It rests a while before it opens again: guessing takes minutes.
        t.gate->openGate();
        // An opening during the rest is ignored, not saved up for later.
        EXPECT_FALSE(t.gate->isOpen());
        for (int f = 0; f < 9 * 60; ++f) t.engine.frame(1.0f / 60);
        t.gate->openGate();
        EXPECT_FALSE(t.gate->isOpen()) << "still resting after 9 s";
        // Together 601 frames, about 10.02 s, so the rest must end between 9 s and that moment.
        // The spare frame covers rounding in the summed frame times. The refused tries above must
        // not have started the rest anew, or the gate would still be closed here.
        for (int f = 0; f < 61; ++f) t.engine.frame(1.0f / 60);
        t.gate->openGate();
        // When the second question was the wrong one, this shows that the earlier right answer is
        // not carried over.
        EXPECT_EQ(t.gate->questionNumber(), 0);
        t.gate->answer(t.gate->rightIndex());
        t.gate->answer(t.gate->rightIndex());
        EXPECT_EQ(t.passed, 1);
    }
}

TEST(GrownUpGate, OutOfRangeAnswersAreIgnored) {
    TinyGate t(1);
    t.gate->openGate();
    t.gate->answer(-1);
    t.gate->answer(GrownUpGate::kAnswerCount);
    // Had either number counted as a wrong answer, the gate would have closed.
    EXPECT_TRUE(t.gate->isOpen());
    EXPECT_EQ(t.gate->questionNumber(), 0);
}

struct MenuGateTest : ShellFixture {
    // Looked up at each call, because every case loads the scene again and an older pointer would
    // not belong to it.
    GrownUpGate* gate() {
        GameObject* o = find("GrownUpGate");
        return o ? o->getComponent<GrownUpGate>() : nullptr;
    }
    std::vector<Vec2> places; // where the answer buttons show, once the gate is open

    void open() {
        ASSERT_TRUE(tapObject("GrownUpButton"));
        ASSERT_TRUE(gate()->isOpen());
        // The same fixture runs all the cases, so the points of the previous one must go first.
        // Objects are named from Answer1 but indices start at 0: places[0] belongs to Answer1.
        places.clear();
        for (int i = 1; i <= GrownUpGate::kAnswerCount; ++i)
            places.push_back(*engine->ui().tapPoint(*find("Answer" + std::to_string(i))));
    }
    // Taps where a button was, so that a closed gate is tapped too.
    void press(char what) {
        if (what == 'x') {
            tapObject("CloseGate");
            return;
        }
        // Asked again at every press, since the right place can change from one question to the
        // next.
        const int right = gate()->rightIndex();
        // Two places further on, modulo four, is always a wrong button: 1 gives 3, and 3 gives 1.
        const int index = what == 'r' ? right : (right + 2) % GrownUpGate::kAnswerCount;
        tap(places[static_cast<std::size_t>(index)]);
    }
};

// Taps on the menu: r the right answer, w a wrong one, x the close button.
TEST_F(MenuGateTest, OnlyTwoRightAnswersInARowOpenTheCorner) {
    // "wrr" taps the right places after a mistake has closed the gate, and "rx" closes it halfway.
    // Neither may count towards a pass.
    const struct {
        const char* taps;
        bool opens;
    } cases[] = {{"rr", true}, {"w", false}, {"rw", false}, {"x", false}, {"rx", false}, {"wrr", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.taps);
        load("Menu");
        open();
        for (const char* p = c.taps; *p; ++p) press(*p);
        seconds(3);
        EXPECT_EQ(scene(), c.opens ? "ParentsCorner" : "Menu");
        // gate() can give nullptr once another scene is up, so it is asked only where the menu
        // should have stayed.
        if (!c.opens) {
            EXPECT_FALSE(gate()->isOpen());
        }
    }
}

} // namespace
} // namespace ld::test
