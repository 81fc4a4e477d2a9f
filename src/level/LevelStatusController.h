// LevelStatusController: the level's two counters (fish out of 10, hidden objects out of
// 3), their labels and their stored values, and the level's goals: at least 5 fish and
// all 3 objects open the next level (not from level 4), all 10 fish and all 3 objects
// unlock the level's mini-game. Reaching a goal stores the level keys at once and opens
// its panel (level complete, or mini-game ready) with a spoken line, but only once no
// fish is talking, so a fish's description is never cut off, and not while another panel
// has the game paused. Once the scene is being left no panel opens any more: the scene
// change must not be paused. The mini-game's key is written only when its panel opens,
// so a level whose counters are full without that key has the panel due again as soon
// as the next visit starts.
//
// Scene layout relied on: each counter label's parent has a highlight as child 1; the
// panel container (with its UIPanelController) is child 3 of this object's parent;
// "PlayGame" (the mini-game chest image), "AquaCanvas" and "FishController" exist.
#pragma once

#include "core/Behaviour.h"
#include "core/GameObject.h"
#include "core/UIText.h"

#include <string>

namespace ld {

class LevelStatusController : public Behaviour {
    LD_COMPONENT(LevelStatusController)
public:
    bool objectFinderFlag = false;
    bool fishFinderFlag = false;
    int objectCount = 0;
    int fishCount = 0;
    int lastKnownObjectCount = -1;
    int lastKnownFishCount = -1;
    Ref<Text> objectCountText;
    Ref<Text> fishCountText;
    bool finalStatus = false;
    bool nextStatus = false;

    void awake() override;
    void update() override;
    void onNotification(const Notification& n) override;

    // One more fish discovered (only for a fish whose key did not hold "OK").
    void updateFishCount();
    // One more hidden object found; counted 1.25 s later.
    void updateObjectCount();
    // Pops a counter: its highlight shows while it grows and settles back.
    void biggerScale(GameObject& scaleObject);
    void normalScale(GameObject& scaleObject);

    // The level number: the scene name without "GamePlay" (0 when it holds no number).
    static int levelNumber(const std::string& sceneName);

private:
    Sequence updateObjectCountWait();
    void openPanelWithVoice(const std::string& panel, const std::string& voicePrefix);
    void showOpenedChest();
    void writeLabels();

    bool leaving_ = false; // the scene change has begun
};

} // namespace ld
