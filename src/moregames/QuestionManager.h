// QuestionManager: the addition question that stands in front of the more-games panel,
// so that it is a grown-up who leaves the game for a store. A box slides up with a sum of
// two numbers and three answer buttons; only the right answer opens the more-games
// panel, a wrong one slides the box away and nothing opens. Every opening asks a new
// question; nothing is counted or kept between openings.
//
// Scene layout: the manager's object has child 0, the question panel (a backdrop that
// takes the taps around the box); the panel's child 0 is the sliding box that holds the
// question, the three answer buttons and, when the scene has them, the dot pictures.
//
// A question: a in 1..8, b in 1..(9 - a), so the sum is 2 to 9; two wrong answers in 1..9,
// different from the sum and from each other. The right answer lands on any of the three
// buttons with the same chance. Each answer button keeps only the listener of the latest
// question, and from a wrong answer until the next opening the buttons answer nothing,
// so a second guess at the question just missed opens nothing.
#pragma once

#include "core/Behaviour.h"
#include "core/GameObject.h"
#include "core/Ref.h"

#include <vector>

namespace ld {

class Text;

class QuestionManager : public Behaviour {
    LD_COMPONENT(QuestionManager)
public:
    Ref<Text> question;              // shows the sum, "3 + 4"
    std::vector<Ref<Text>> textList; // the three answer labels, each a child of its button
    Ref<GameObject> moreGamesPanel;  // shown after a right answer
    Ref<GameObject> up;              // where the box rests while the question is shown (world)
    Ref<GameObject> down;            // where it rests while the question is hidden (world)
    // Optional: rows of dot pictures for the two numbers; the first a (and b) children
    // of each are shown, the rest hidden.
    Ref<GameObject> dotsA;
    Ref<GameObject> dotsB;

    float openSeconds = 1.0f;  // the slide in
    float closeSeconds = 0.5f; // the slide out

    // Makes a new question and slides the box in.
    void openPanel();
    // Slides the box out, then hides the panel (finishPanel).
    void closePanel();
    void finishPanel();
    // The right answer: hides the question at once and shows the more-games panel.
    void correctAnswer();
    // A wrong answer: the debug log line "Wrong", then closePanel.
    void wrongAnswer();

    // The question now shown, for tests and the scene: a + b.
    int firstNumber() const { return a_; }
    int secondNumber() const { return b_; }

private:
    void setQuestions();
    void silenceAnswers();
    GameObject* panel() const;
    GameObject* box() const;

    int a_ = 0, b_ = 0;
};

} // namespace ld
