/*
 * Loads the stored counts in awake(), raises them in updateFishCount() and updateObjectCount(),
 * and stores them again there. The call that completes a goal only sets nextStatus or finalStatus;
 * update() polls these flags and opens the panel when nothing holds it back. The two finder flags
 * freeze a counter once it is full.
 */
#include "level/LevelStatusController.h"

#include "audio/SoundManager.h"
#include "audio/VoiceLines.h"
#include "core/Audio.h"
#include "core/Engine.h"
#include "core/ModalPanels.h"
#include "core/Resources.h"
#include "core/Tween.h"
#include "core/UIImage.h"
#include "level/FishContainer.h"
#include "level/FishItem.h"
#include "progress/Keys.h"

#include <charconv>

namespace ld {

// Removes each "GamePlay" and parses the digits at the front of what is left, so "GamePlay4" gives
// 4. A number too large for an int also gives 0.
int LevelStatusController::levelNumber(const std::string& sceneName) {
    std::string s = sceneName;
    for (auto pos = s.find("GamePlay"); pos != std::string::npos; pos = s.find("GamePlay")) s.erase(pos, 8);
    int n = 0;
    auto r = std::from_chars(s.data(), s.data() + s.size(), n);
    return r.ec == std::errc() ? n : 0;
}

void LevelStatusController::writeLabels() {
    if (Text* t = objectCountText.get()) t->text = std::to_string(objectCount) + "/3";
    if (Text* t = fishCountText.get()) t->text = std::to_string(fishCount) + "/10";
}

void LevelStatusController::showOpenedChest() {
    if (GameObject* chest = findObject("PlayGame"))
        if (auto* img = chest->getComponent<Image>()) img->sprite = loadSprite("a_opened_chest");
    if (GameObject* aqua = findObject("AquaCanvas"))
        if (GameObject* first = aqua->child(0)) first->setActive(true);
}

void LevelStatusController::awake() {
    const std::string scene = activeSceneName();
    objectCount = prefs().getInt(keys::objectCount(scene));
    fishCount = prefs().getInt(keys::fishCount(scene));
    writeLabels();
    objectFinderFlag = objectCount == 3;
    fishFinderFlag = fishCount == 10;
    if (objectFinderFlag && fishFinderFlag) {
        showOpenedChest();
        // Full counters stop all counting, so the moment of the unlock cannot come again:
        // a panel that never opened (the child left first, or the level-complete panel
        // took its turn) is due now.
        if (prefs().getInt(keys::miniGame(scene)) == 0) {
            prefs().setInt(keys::levelDone(levelNumber(scene)), 1);
            finalStatus = true;
        }
    }
}

void LevelStatusController::onNotification(const Notification& n) {
    if (n.kind == Notification::Kind::sceneUnloading) leaving_ = true;
}

void LevelStatusController::update() {
    // The last known counts start at -1, so the first update at normal speed writes the labels
    // even when both counts are 0.
    if (Time::timeScale() == 1.0f && (objectCount != lastKnownObjectCount || fishCount != lastKnownFishCount)) {
        writeLabels();
        lastKnownObjectCount = objectCount;
        lastKnownFishCount = fishCount;
    }
    if (!nextStatus && !finalStatus) return;
    // The status flags stay set on these early returns, so the panel is tried again on the next
    // update instead of being lost.
    if (leaving_ || Time::timeScale() == 0.0f) return;
    if (GameObject* container = findObject("FishController")) {
        bool talking = false;
        forEachFishIn(*container, [&talking](FishItem& f) { talking = talking || f.isTalking(); });
        if (talking) return;
    }
    const std::string scene = activeSceneName();
    if (nextStatus) {
        // The goal tests ask for a 0 under this key, so writing 1 keeps the level-complete panel
        // from coming up again for this level.
        prefs().setInt(scene, 1);
        openPanelWithVoice("levelCompletePanel", std::string(voice::kLevelComplete));
    } else {
        prefs().setInt(keys::miniGame(scene), 1);
        openPanelWithVoice("miniGameReadyPanel", std::string(voice::kMiniGameReady));
        showOpenedChest();
    }
    // Both flags are cleared although one panel opened. If the mini-game was due as well, its key
    // is still 0 and awake() sets finalStatus on the next visit.
    nextStatus = false;
    finalStatus = false;
}

void LevelStatusController::openPanelWithVoice(const std::string& panel, const std::string& voicePrefix) {
    GameObject* parent = gameObject().parent();
    GameObject* container = parent ? parent->child(3) : nullptr;
    if (auto* panels = container ? container->getComponent<ModalPanels>() : nullptr) panels->openPausePanel(panel);
    GameObject* voice = findObject("Sound&MusicManager");
    if (voice && soundIsOn())
        if (auto* src = voice->getComponent<AudioSource>()) {
            const int character = prefs().getInt(std::string(keys::kGameCharacter));
            // The stored character number ends the clip name, so the same line can be spoken
            // differently for each character.
            src->clip = loadClip(voicePrefix + std::to_string(character));
            src->play();
        }
}

// Pops the label even when the counter is full; only the counting stops then.
void LevelStatusController::updateFishCount() {
    if (Text* t = fishCountText.get()) biggerScale(t->gameObject());
    const std::string scene = activeSceneName();
    if (!fishFinderFlag) {
        ++fishCount;
        if (Text* t = fishCountText.get()) t->text = std::to_string(fishCount) + "/10";
        lastKnownFishCount = fishCount;
        const int n = levelNumber(scene);
        // Fish and objects can be completed in either order, so the goals are tested here and in
        // updateObjectCountWait(). With 3 objects found, the fifth fish sets nextStatus here; with
        // 7 fish and 2 objects, the third object sets it there.
        if (fishCount == 5 && objectCount == 3 && prefs().getInt(scene) == 0 && scene != "GamePlay4") {
            prefs().setInt(keys::levelDone(n), 1);
            nextStatus = true;
        } else if (fishCount == 10 && objectCount == 3 && prefs().getInt(keys::miniGame(scene)) == 0) {
            prefs().setInt(keys::levelDone(n), 1);
            finalStatus = true;
        }
        if (fishCount == 10) fishFinderFlag = true;
    }
    prefs().setInt(keys::fishCount(scene), fishCount);
}

void LevelStatusController::updateObjectCount() {
    if (Text* t = objectCountText.get()) biggerScale(t->gameObject());
    startSequence(updateObjectCountWait());
}

// The count is read only after the wait, so two overlapping sequences add two instead of both
// writing the same number. Until the wait is over, neither the label nor the stored value shows
// the find.
Sequence LevelStatusController::updateObjectCountWait() {
    co_await wait(1.25f);
    const std::string scene = activeSceneName();
    if (!objectFinderFlag) {
        ++objectCount;
        if (Text* t = objectCountText.get()) t->text = std::to_string(objectCount) + "/3";
        lastKnownObjectCount = objectCount;
        const int n = levelNumber(scene);
        if (fishCount >= 5) {
            // From 5 to 9 fish the third object completes the level; with 10 it goes straight to
            // the mini-game goal and leaves nextStatus alone.
            if (fishCount != 10) {
                if (objectCount == 3 && prefs().getInt(scene) == 0 && scene != "GamePlay4") {
                    prefs().setInt(keys::levelDone(n), 1);
                    nextStatus = true;
                }
            } else if (objectCount == 3 && prefs().getInt(keys::miniGame(scene)) == 0) {
                prefs().setInt(keys::levelDone(n), 1);
                finalStatus = true;
            }
        }
        if (objectCount == 3) objectFinderFlag = true;
    }
    prefs().setInt(keys::objectCount(scene), objectCount);
}

// Grows the label to one and a half times its size over a second, then hands over to
// normalScale(), which turns the highlight off and shrinks the label in a quarter of a second.
void LevelStatusController::biggerScale(GameObject& scaleObject) {
    if (GameObject* p = scaleObject.parent())
        if (GameObject* highlight = p->child(1)) highlight->setActive(true);
    // The tween ends a second later, so the callback holds references it can test and does nothing
    // if the controller or the label is gone by then.
    Ref<GameObject> target(&scaleObject);
    Ref<LevelStatusController> self(this);
    TweenOptions o;
    o.time = 1.0f;
    o.easing = Ease::easeOutBounce;
    o.onComplete = [self, target] {
        if (self && target) self->normalScale(*target);
    };
    Tween::scaleTo(&scaleObject, {1.5f, 1.5f, 1.5f}, o);
}

void LevelStatusController::normalScale(GameObject& scaleObject) {
    if (GameObject* p = scaleObject.parent())
        if (GameObject* highlight = p->child(1)) highlight->setActive(false);
    TweenOptions o;
    o.time = 0.25f;
    o.easing = Ease::linear;
    Tween::scaleTo(&scaleObject, {1, 1, 1}, o);
}

} // namespace ld
