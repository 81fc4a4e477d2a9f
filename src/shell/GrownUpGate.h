// GrownUpGate: the question that keeps the grown-ups' corner (and the way out of the
// "see you later" screen) away from a small child. Two sums of two-digit numbers are
// asked in a row, each with four two-digit answers to choose from; both must be right.
// A guess passes once in sixteen tries, and a child who cannot add two-digit numbers
// has no better way. A wrong answer closes the gate at once, and it stays shut for
// `restSeconds` of real time, so a child tapping at random needs minutes, not moments; the
// next opening asks new questions.
//
// Scene layout: the gate's object has child 0, the panel (a backdrop that takes the taps
// around it), shown while the gate is open. `answers` are the four answer labels, each a
// child of its button; the scene binds each button to answer() with its index.
//
// A question: a and b in 10..49 (the sum 20 to 98); three wrong answers in 10..99,
// different from the sum and from each other, close to it: one ten or two off (the same
// last digit), and two near misses (one, two, nine or eleven off), so that neither the
// last digit nor the size alone gives the sum away. The right
// answer lands on any of the four buttons with the same chance. Numbers come from the
// engine's generator, so seeded runs ask the same questions.
#pragma once

#include "core/Behaviour.h"
#include "core/GameObject.h"
#include "core/Ref.h"

#include <array>
#include <functional>
#include <string>

namespace ld {

class Text;

class GrownUpGate : public Behaviour {
    LD_COMPONENT(GrownUpGate)
public:
    static constexpr int kAnswerCount = 4;
    static constexpr int kQuestionCount = 2;

    Ref<Text> question;                          // "23 + 45"
    std::array<Ref<Text>, kAnswerCount> answers; // the answer labels
    Ref<GameObject> progressDots;                // optional: child i lit once question i is passed
    std::string voicePath;                       // optional voice line when the gate opens, + character
    std::function<void()> onPassed;              // both answers right
    std::function<void()> onRefused;             // a wrong answer (the gate is closed already)
    float restSeconds = 10;                      // real seconds after a wrong answer before it opens again

    // Shows the panel with the first of two new questions; does nothing while the gate
    // rests after a wrong answer.
    void openGate();
    // Hides the panel; nothing passes.
    void closeGate();
    // The button at `index` was pressed. Ignored while the gate is closed.
    void answer(int index);

    bool isOpen() const;
    bool isResting() const;
    // The question now shown, for tests: its two numbers, its sum's button and which
    // of the questions in a row it is (0 or 1).
    int firstNumber() const { return a_; }
    int secondNumber() const { return b_; }
    int rightIndex() const { return right_; }
    int questionNumber() const { return step_; }
    int shownAnswer(int index) const { return shown_[static_cast<std::size_t>(index)]; }

private:
    void ask();
    void showProgress();
    GameObject* panel() const;

    int a_ = 0, b_ = 0, right_ = 0, step_ = 0;
    double restUntil_ = -1; // unscaled time
    std::array<int, kAnswerCount> shown_{};
};

} // namespace ld
