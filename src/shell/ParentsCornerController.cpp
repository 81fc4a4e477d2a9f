/*
 * Shows the stored settings and progress on the corner's controls and writes choices back.
 * refresh() carries the store to the screen at the start, after a new limit and after confirm(); a
 * new language loads the scene again instead. Reset and bring back take two steps: ask() notes the
 * question in asking_ and opens the panel, and confirm() acts on what was noted.
 */
#include "shell/ParentsCornerController.h"

#include "audio/SoundManager.h"
#include "core/Audio.h"
#include "core/Engine.h"
#include "core/Log.h"
#include "core/Resources.h"
#include "core/UI.h"
#include "progress/GameLanguage.h"
#include "progress/Keys.h"
#include "progress/ProgressCopy.h"
#include "shell/PlayTimeController.h"

namespace ld {

namespace {

// The chosen button at full size and colour, the others smaller and dimmed.
void light(const Ref<GameObject>& button, bool chosen) {
    if (!button) return;
    button->setLocalScale(chosen ? Vec3{1.1f, 1.1f, 1} : Vec3{0.9f, 0.9f, 1});
    if (auto* img = button->getComponent<Image>()) img->color = chosen ? Color::white() : Color{0.55f, 0.6f, 0.7f, 1};
}

} // namespace

void ParentsCornerController::start() { refresh(); }

void ParentsCornerController::refresh() {
    PreferencesStore& p = prefs();
    // Any stored value other than Turkish, a missing one included, lights the English button.
    const bool turkish = p.getString(std::string(keys::kGameLanguage)) == kTurkish;
    light(languageButtons[0], !turkish);
    light(languageButtons[1], turkish);
    const int limit = p.getInt(std::string(keys::kPlayTimeLimit));
    // A stored limit that is not in kLimits, such as 45, lights none of the buttons.
    for (std::size_t i = 0; i < kLimits.size(); ++i) light(limitButtons[i], kLimits[i] == limit);
    for (int a = 0; a < kAreaCount; ++a) {
        // Areas count from 0 here and scenes from 1: a = 0 reads the counts of "GamePlay1".
        const std::string scene = "GamePlay" + std::to_string(a + 1);
        const auto i = static_cast<std::size_t>(a);
        if (fishCounts[i]) fishCounts[i]->text = std::to_string(p.getInt(keys::fishCount(scene))) + "/10";
        if (objectCounts[i]) objectCounts[i]->text = std::to_string(p.getInt(keys::objectCount(scene))) + "/3";
    }
    if (coinCount) coinCount->text = std::to_string(p.getInt(std::string(keys::kCoinCount)));
    if (bringBackButton) bringBackButton->setActive(ProgressCopy::exists(Engine::current().dataFolder()));
}

void ParentsCornerController::chooseLanguage(const std::string& language) {
    if (language != kEnglish && language != kTurkish) return;
    playEffect(0);
    // Stored before the load, because the scene reads the language while it is built.
    prefs().setString(std::string(keys::kGameLanguage), language);
    // Every text of the scene is built in the language, so the scene is built again.
    Engine::current().loadScene(activeSceneName());
}

void ParentsCornerController::chooseLimit(int index) {
    if (index < 0 || index >= static_cast<int>(kLimits.size())) return;
    playEffect(0);
    // setLimit() also clears the played time, so pressing the limit already chosen gives the child
    // the full time again.
    PlayTimeController::setLimit(prefs(), kLimits[static_cast<std::size_t>(index)]);
    refresh();
}

void ParentsCornerController::ask(Asking what) {
    playEffect(0);
    asking_ = what;
    // Both pictures are set on each question, so the one from an earlier question does not stay on
    // the panel.
    if (resetPicture) resetPicture->setActive(what == Asking::reset);
    if (bringBackPicture) bringBackPicture->setActive(what == Asking::bringBack);
    if (confirmPanel) confirmPanel->setActive(true);
    playVoiceLine(what == Asking::reset ? "Sounds_Corner/reset_" : "Sounds_Corner/bringback_");
}

void ParentsCornerController::askReset() { ask(Asking::reset); }

void ParentsCornerController::askBringBack() {
    // The button was shown or hidden at the last refresh(), so the copy is looked for again before
    // the question is asked.
    if (!ProgressCopy::exists(Engine::current().dataFolder())) return;
    ask(Asking::bringBack);
}

void ParentsCornerController::cancel() {
    playEffect(0);
    asking_ = Asking::nothing;
    if (confirmPanel) confirmPanel->setActive(false);
}

void ParentsCornerController::confirm() {
    // Taken before cancel(), which sets asking_ back to nothing; read afterwards, neither branch
    // below would run. cancel() also gives the click and hides the panel. With no question noted,
    // confirm() changes no progress.
    const Asking what = asking_;
    cancel();
    std::string why;
    const std::string folder = Engine::current().dataFolder();
    if (what == Asking::reset) {
        if (!ProgressCopy::resetProgress(folder, prefs(), &why))
            debugLog("Corner: reset failed: " + why);
        else
            debugLog("Corner: progress reset, a copy kept");
    } else if (what == Asking::bringBack) {
        if (!ProgressCopy::bringBack(folder, prefs(), &why))
            debugLog("Corner: bring back failed: " + why);
        else
            debugLog("Corner: progress brought back");
    }
    // Runs after a failure too, so the counts and the bring-back button show what is really
    // stored.
    refresh();
}

} // namespace ld
