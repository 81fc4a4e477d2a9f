/*
 * Draws a sum, spreads one right and two wrong answers over the labels, and wires each label's
 * parent button to its outcome. openPanel() does this before it shows the panel and starts the
 * slide. Either answer first strips the listeners; a wrong one then slides the box down and hides
 * the panel when the slide ends, while the right one skips the slide and hides it at once.
 */
#include "moregames/QuestionManager.h"

#include "core/Log.h"
#include "core/Random.h"
#include "core/Tween.h"
#include "core/UI.h"

#include <string>

namespace ld {

namespace {

Button* buttonOf(const Ref<Text>& label) {
    GameObject* parent = label ? label->gameObject().parent() : nullptr;
    return parent ? parent->getComponent<Button>() : nullptr;
}

void showDots(const Ref<GameObject>& row, int n) {
    if (!row) return;
    for (int i = 0; i < row->childCount(); ++i) row->child(i)->setActive(i < n);
}

} // namespace

GameObject* QuestionManager::panel() const { return owner()->child(0); }

GameObject* QuestionManager::box() const {
    GameObject* p = panel();
    return p ? p->child(0) : nullptr;
}

void QuestionManager::setQuestions() {
    a_ = random().range(1, 9);
    // The upper bound is exclusive and shrinks as a_ grows: a_ = 8 leaves only b_ = 1, so the sum
    // never passes 9.
    b_ = random().range(1, 10 - a_);
    const int sum = a_ + b_;
    // Redrawn until it differs; at most two of the nine values are ever barred, so a free one
    // remains.
    int wrong1 = random().range(1, 10);
    while (wrong1 == sum) wrong1 = random().range(1, 10);
    int wrong2 = random().range(1, 10);
    while (wrong2 == sum || wrong2 == wrong1) wrong2 = random().range(1, 10);

    if (question) question->text = std::to_string(a_) + " + " + std::to_string(b_);
    showDots(dotsA, a_);
    showDots(dotsB, b_);
    if (textList.size() != 3) return;

    Ref<QuestionManager> self(this);
    const auto p = static_cast<std::size_t>(random().range(0, 3));
    Ref<Text> right = textList[p];
    // Taking the right label out leaves the two wrong ones at indexes 0 and 1 for the loop below.
    textList.erase(textList.begin() + static_cast<std::ptrdiff_t>(p));
    if (right) right->text = std::to_string(sum);
    if (Button* b = buttonOf(right)) {
        // Listeners add up, so the previous question's must go, or this button could still give
        // its old answer.
        b->removeAllListeners();
        b->addListener([self] {
            if (self) self->correctAnswer();
        });
    }
    const int wrongs[2] = {wrong1, wrong2};
    for (std::size_t i = 0; i < 2; ++i) {
        if (textList[i]) textList[i]->text = std::to_string(wrongs[i]);
        if (Button* b = buttonOf(textList[i])) {
            b->removeAllListeners();
            b->addListener([self] {
                if (self) self->wrongAnswer();
            });
        }
    }
    // Restores the count of three that the next question needs. The order changes, [A, B, C]
    // becoming [B, C, A] when A was right, which is harmless because the place is drawn anew.
    textList.push_back(right);
}

void QuestionManager::silenceAnswers() {
    for (const auto& label : textList)
        if (Button* b = buttonOf(label)) b->removeAllListeners();
}

void QuestionManager::openPanel() {
    setQuestions();
    if (GameObject* p = panel()) p->setActive(true);
    if (GameObject* b = box(); b && up) Tween::moveTo(b, up->position(), {.time = openSeconds, .easing = Ease::linear});
}

void QuestionManager::closePanel() {
    silenceAnswers();
    GameObject* b = box();
    // With no box or target there is no slide whose end could hide the panel, so it is hidden
    // here.
    if (!b || !down) {
        finishPanel();
        return;
    }
    Ref<QuestionManager> self(this);
    Tween::moveTo(b, down->position(), {.time = closeSeconds, .easing = Ease::linear, .onComplete = [self] {
                                            if (self) self->finishPanel();
                                        }});
}

void QuestionManager::finishPanel() {
    if (GameObject* p = panel()) p->setActive(false);
}

void QuestionManager::correctAnswer() {
    silenceAnswers();
    if (GameObject* b = box()) {
        // A slide still running would keep moving the box after it is placed at its hidden
        // position, where the next opening starts.
        Tween::stopAll(b);
        if (down) b->setPosition(down->position());
    }
    finishPanel();
    if (moreGamesPanel) moreGamesPanel->setActive(true);
}

void QuestionManager::wrongAnswer() {
    debugLog("Wrong");
    closePanel();
}

} // namespace ld
