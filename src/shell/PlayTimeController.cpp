/*
 * Measures real playing time against the limit and leads the game to the rest screen. Each frame
 * update() checks in a fixed order: a scene change under way, a running goodbye, a limit already
 * used up, and last the counting. Whole seconds are in the preferences and the remainder in
 * pending_, so the time played is the sum of both. Only the controller held in counting does this;
 * the others return at once.
 */
#include "shell/PlayTimeController.h"

#include "audio/SoundManager.h"
#include "core/Audio.h"
#include "core/Engine.h"
#include "core/Log.h"
#include "core/Ref.h"
#include "core/Resources.h"
#include "progress/Keys.h"
#include "shell/SceneLoader.h"

#include <algorithm>
#include <cmath>

namespace ld {

namespace {

// The first controller woken is the one that counts; the copies that later scenes bring
// along (and that their single-instance audio object drops) stay idle.
Ref<PlayTimeController> counting;

std::int32_t readInt(std::string_view key) { return prefs().getInt(std::string(key)); }

} // namespace

void PlayTimeController::resetCount(PreferencesStore& store) {
    // Both keys go together: with the time cleared but the over flag left at 1, update() would
    // still send every other scene to the rest screen.
    store.setInt(std::string(keys::kPlayTimeUsed), 0);
    store.setInt(std::string(keys::kPlayTimeOver), 0);
}

void PlayTimeController::setLimit(PreferencesStore& store, int minutes) {
    store.setInt(std::string(keys::kPlayTimeLimit), std::clamp(minutes, 0, keys::kMaxPlayTimeMinutes));
    resetCount(store);
}

bool PlayTimeController::isRestingScene(const std::string& name) {
    return name == "Splash" || name == kRestScene || name == kCornerScene;
}

bool PlayTimeController::inCharge() const { return counting.get() == this; }

double PlayTimeController::playedSeconds() const { return readInt(keys::kPlayTimeUsed) + pending_; }

void PlayTimeController::awake() {
    if (!counting) counting = Ref<PlayTimeController>(this);
}

void PlayTimeController::store() {
    // Only whole seconds are written and the fraction stays for later: 10.4 pending writes 10 and
    // keeps 0.4. The cap is applied as a double, before the cast, so the sum cannot overflow the
    // integer.
    const double whole = std::floor(pending_);
    if (whole < 1) return;
    pending_ -= whole;
    const auto used = static_cast<std::int32_t>(std::min<double>(readInt(keys::kPlayTimeUsed) + whole,
                                                                 keys::valueForm(keys::kPlayTimeUsed)->max));
    prefs().setInt(std::string(keys::kPlayTimeUsed), used);
}

void PlayTimeController::onNotification(const Notification& n) {
    if (!inCharge()) return;
    if (n.kind == Notification::Kind::appSuspending || n.kind == Notification::Kind::sceneUnloading) store();
}

void PlayTimeController::update() {
    if (!inCharge()) return;
    const std::string scene = activeSceneName();
    // Loading takes a while and the old scene stays active meanwhile. Without this wait, each
    // frame would ask for the rest screen again.
    if (!leavingFrom_.empty()) {
        if (scene == leavingFrom_) return;
        leavingFrom_.clear();
    }
    // Must come before the check of the over flag: timeIsUp() has already set it, and that branch
    // would cut the goodbye short by loading the rest screen at once.
    if (goodbyeLeft_ >= 0) {
        goodbyeLeft_ -= Time::unscaledDeltaTime();
        if (goodbyeLeft_ >= 0) return;
        leavingFrom_ = scene;
        SceneLoader* loader = gameObject().getComponent<SceneLoader>();
        if (!loader) loader = gameObject().addComponent<SceneLoader>();
        loader->openScene(kRestScene);
        return;
    }
    if (readInt(keys::kPlayTimeOver) == 1) {
        // Still over from an earlier run, or a scene was opened during the goodbye.
        if (!isRestingScene(scene)) {
            leavingFrom_ = scene;
            Engine::current().loadScene(kRestScene);
        }
        return;
    }
    const std::int32_t limit = readInt(keys::kPlayTimeLimit);
    if (limit <= 0 || isRestingScene(scene)) {
        // Drops only the unwritten part; the stored seconds stay and counting goes on from them in
        // the next counted scene.
        pending_ = 0;
        return;
    }
    pending_ += Time::unscaledDeltaTime();
    // The limit is in minutes: 15 is reached at 900 seconds.
    if (playedSeconds() >= static_cast<double>(limit) * 60.0) {
        timeIsUp();
        return;
    }
    if (pending_ >= static_cast<double>(saveEverySeconds)) store();
}

void PlayTimeController::timeIsUp() {
    // Rounded up so that store() leaves no fraction behind: 895 stored and 5.02 pending become
    // 901.
    pending_ = std::ceil(pending_);
    store();
    pending_ = 0;
    prefs().setInt(std::string(keys::kPlayTimeOver), 1);
    debugLog("PlayTime: over");
    // A paused panel must not hold the goodbye still.
    Time::setTimeScale(1);
    Engine::current().notify({Notification::Kind::playTimeOver, {}});
    if (GameObject* voice = findObject("Sound&MusicManager"); voice && soundIsOn()) {
        if (auto* src = voice->getComponent<AudioSource>()) {
            src->clip = loadClip("Sounds_Corner/goodbye_" + std::to_string(readInt(keys::kGameCharacter)));
            src->play();
        }
    }
    // Flushed before the goodbye starts, so that closing the app during it does not lose the over
    // flag.
    prefs().flush();
    goodbyeLeft_ = goodbyeSeconds;
}

} // namespace ld
