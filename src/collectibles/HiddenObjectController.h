// HiddenObjectController: the six hidden objects of a level, shown three at a time.
//
// Start-up picks this level's six from its number (the first of the digits 1 to 4 in the
// scene's name), reads the list of every object ever found from the hidden-objects file,
// shows the found ones of the current set of three in the found-objects strip (an
// emptied strip after each complete set), and hides the rest of the set in random
// hiding places: ten on each side of the level, at most two objects per side. Each
// placed object gets a HiddenObjectItem, which grows it into view when the diver comes
// near and flies it into the strip when the diver touches it.
//
// The found list goes back to the file when the level is left and whenever the app is
// sent to the background (a phone may kill it there without warning). A file that
// could not be read is kept beside the new one as "hiddenObjects.list.unreadable", so a
// damaged file is never simply overwritten.
//
// Scene layout relied on: leftContent and rightContent are direct children of this
// object, each with at least ten hiding places; each slot of hiddenItemsPanel has an
// Image and a Button; "Hidden" exists, and its first child's first child is where a
// found object flies; templates "HiddenObjects/hidden_" + N, the particle
// "ParticleMove/ParticleMove_Hidden", voices "Sounds_Intro/object_" + k + "_" + c.
#pragma once

#include "core/Behaviour.h"
#include "core/GameObject.h"

#include <string>
#include <vector>

namespace ld {

class LevelStatusController;

class HiddenObjectController : public Behaviour {
    LD_COMPONENT(HiddenObjectController)
public:
    int itemCount = 0; // objects of the set still to find in this visit
    Ref<LevelStatusController> levelController;
    Ref<GameObject> leftContent;
    Ref<GameObject> rightContent;
    Ref<GameObject> hiddenItemsPanel; // the found-objects strip
    std::vector<std::string> collectedHiddenObjects;
    std::vector<Ref<GameObject>> leftObjects;
    std::vector<Ref<GameObject>> rightObjects;
    std::vector<int> hiddenObjects; // this level's objects that may still be placed
    std::vector<int> hiddenObjects1{0, 1, 2, 3, 4, 5};
    std::vector<int> hiddenObjects2{6, 7, 8, 9, 10, 11};
    std::vector<int> hiddenObjects3{12, 13, 14, 15, 16, 17};
    std::vector<int> hiddenObjects4{18, 19, 20, 21, 22, 23};
    bool objectPanelFlag = false;

    void start() override;
    void onDestroy() override;
    void onNotification(const Notification& n) override;

    // A found object has reached the strip; item is its name, "hidden_" + N.
    void addCollectedObject(const std::string& item);
    // Grows the found-object panel, shows it 3 s and shrinks it; ignored while one shows.
    void openCollectedObjectPanel(GameObject& panel);
    Sequence closeCollectedObjectPanel(Ref<GameObject> panel);
    // Writes one object into the strip as found or not yet found, or clears the strip.
    void setHiddenObjectItems(int hiddenObject, bool isFounded, bool clear);

    // The level's list for a scene name (by its first digit 1 to 4); null for none.
    const std::vector<int>* levelList(const std::string& sceneName) const;

private:
    std::vector<int>* levelListFor(const std::string& sceneName);
    int readCollected(std::vector<int>& levelObjects);
    void placeObjects(int found);
    void save();

    bool readDone_ = false;   // start-up has read the file (so the list is worth writing)
    bool readFailed_ = false; // the file existed but could not be read at start-up
};

} // namespace ld
