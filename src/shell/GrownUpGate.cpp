/*
 * Asks sums one after another and reports the outcome through callbacks. openGate() starts the
 * count at zero and ask() draws the numbers, the right button and the labels together. answer()
 * then asks again, passes, or closes the gate and starts the rest. The panel's active flag is what
 * tells an open gate from a closed one, so answers are ignored without a panel.
 */
#include "shell/GrownUpGate.h"

#include "audio/SoundManager.h"
#include "core/Audio.h"
#include "core/Engine.h"
#include "core/Log.h"
#include "core/Random.h"
#include "core/Resources.h"
#include "core/Time.h"
#include "core/UI.h"
#include "progress/Keys.h"

#include <algorithm>

namespace ld {

namespace {

// How far a wrong answer lies from the sum. The first is a slip of a ten, so the last
// digit alone does not tell the sum; the others are near misses, so neither does the size.
constexpr int kTenOffsets[] = {-20, -10, 10, 20};
constexpr int kNearOffsets[] = {-11, -9, -2, -1, 1, 2, 9, 11};

int offset(std::size_t wrongIndex) {
    // range() leaves out its upper end, so 4 and 8 are the array lengths and must change with
    // them.
    if (wrongIndex == 0) return kTenOffsets[random().range(0, 4)];
    return kNearOffsets[random().range(0, 8)];
}

} // namespace

GameObject* GrownUpGate::panel() const { return owner()->child(0); }

bool GrownUpGate::isOpen() const {
    GameObject* p = panel();
    return p && p->activeSelf();
}

void GrownUpGate::ask() {
    a_ = random().range(10, 50);
    b_ = random().range(10, 50);
    const int sum = a_ + b_;
    right_ = random().range(0, kAnswerCount);
    std::array<int, kAnswerCount - 1> wrong{};
    for (std::size_t i = 0; i < wrong.size(); ++i) {
        int w = 0;
        // Draws again until the answer has two digits and is new. No offset is zero, so the sum
        // itself cannot come up. For the sum 98, the offsets 10 and 20 give 108 and 118 and are
        // drawn again, while -10 gives 88.
        do {
            w = sum + offset(i);
        } while (w < 10 || w > 99 ||
                 std::find(wrong.begin(), wrong.begin() + static_cast<std::ptrdiff_t>(i), w) !=
                     wrong.begin() + static_cast<std::ptrdiff_t>(i));
        wrong[i] = w;
    }
    std::size_t next = 0;
    // next moves on only at a wrong button: with right_ 2 the order is wrong[0], wrong[1], the
    // sum, wrong[2].
    for (int i = 0; i < kAnswerCount; ++i) shown_[static_cast<std::size_t>(i)] = i == right_ ? sum : wrong[next++];
    if (question) question->text = std::to_string(a_) + " + " + std::to_string(b_);
    for (std::size_t i = 0; i < answers.size(); ++i)
        if (answers[i]) answers[i]->text = std::to_string(shown_[i]);
    showProgress();
}

void GrownUpGate::showProgress() {
    if (!progressDots) return;
    for (int i = 0; i < progressDots->childCount(); ++i) {
        GameObject* lit = progressDots->child(i)->child(0);
        if (lit) lit->setActive(i < step_);
    }
}

bool GrownUpGate::isResting() const { return Time::unscaledTime() < restUntil_; }

void GrownUpGate::openGate() {
    if (isResting()) return;
    step_ = 0;
    ask();
    if (GameObject* p = panel()) p->setActive(true);
    playEffect(0);
    if (!voicePath.empty()) playVoiceLine(voicePath);
}

void GrownUpGate::closeGate() {
    if (GameObject* p = panel()) p->setActive(false);
}

void GrownUpGate::answer(int index) {
    if (!isOpen() || index < 0 || index >= kAnswerCount) return;
    playEffect(0);
    if (index != right_) {
        debugLog("Gate: wrong");
        // The rest runs on unscaled time, so a paused game does not lengthen it. The gate is
        // closed before onRefused, so the callback finds it shut.
        restUntil_ = Time::unscaledTime() + restSeconds;
        closeGate();
        if (onRefused) onRefused();
        return;
    }
    // The first right answer makes step_ 1, which asks again and lights dot 0; the second makes it
    // 2 and passes.
    if (++step_ < kQuestionCount) {
        ask();
        return;
    }
    closeGate();
    debugLog("Gate: passed");
    if (onPassed) onPassed();
}

} // namespace ld
