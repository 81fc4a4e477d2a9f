// AquariumScrollController: the aquarium's shelf, a strip of item entries across the top
// of the screen that slides down into view and back up out of it. It sits on the shelf
// panel itself, which carries a ScrollView (the entries are the children of its content),
// a RectSize and a BoxArea covering the panel.
//
// Before the first frame the shelf is built from what was saved:
//   1 the scene's own entries, in scene order: an entry whose item is placed gets its
//     copy back in the aquarium at the stored position; an entry that was bought loses
//     its price tag (child 0) and can be dragged; the child index of every bought entry
//     is written to the debug log;
//   2 the bought entries move to the front, the highest scene index foremost;
//   3 every hidden object found in the levels (the hidden-objects file) becomes an entry
//     in front of all, the last found foremost, and gets its copy back when it is placed;
//   4 the panel is made as wide as the screen.
//
// A gesture on the shelf is told apart by its first travel over the shelf: 50 screen
// pixels sideways before 5 vertically scroll the shelf; 5 pixels vertically (with less
// sideways) pull a copy of the entry under the finger out of the shelf. The copy follows
// the finger; let go outside the shelf it stays as a placed item, let go over the shelf it
// vanishes and the entry is free again. The choice between the two carries over to the
// next gesture, so after a pull that caught no entry the next press on one pulls at once.
// While a placed item is being moved (gameItem), the shelf only scrolls.
//
// The scene's back button doubles as the pause button of the aquarium's panels: it is
// hidden while the shelf is down, and a panel that closes while the shelf is down leaves
// it hidden. While a panel is open, the placed items (or, with none placed, the shelf)
// are switched off (AquariumLock.h).
#pragma once

#include "core/Behaviour.h"
#include "core/GameObject.h"
#include "core/Math.h"

#include <vector>

namespace ld {

class AquariumScrollController : public Behaviour {
    LD_COMPONENT(AquariumScrollController)
public:
    // Travel that decides a gesture, screen pixels.
    static constexpr float kScrollTravel = 50;
    static constexpr float kPullTravel = 5;
    // Where the panel rests (world units) and how fast it gets there (world units a second).
    static constexpr float kUpY = 8.68f;
    static constexpr float kDownY = 6.68f;
    static constexpr float kUpSpeed = 3.0f;
    static constexpr float kDownSpeed = 2.0f;

    Ref<GameObject> dragItem;               // the copy being pulled out of the shelf
    Ref<GameObject> gameItem;               // the placed item being moved (AquariumDragDrop)
    Ref<GameObject> objectsParent;          // "AquariumObjects", parent of the placed items
    Ref<GameObject> scrollItemPrefab;       // the entry of a found hidden object: image, button, RectSize, "StoreItem"
    Ref<GameObject> scrollItemContentPanel; // the scroll view's content; its children are the entries
    Ref<GameObject> backButton;             // hidden while the shelf is down
    float threshHoldX = 0;                  // sideways travel of this gesture over the shelf, screen pixels
    float threshHoldY = 0;                  // vertical travel, screen pixels
    bool scrolling = true;                  // the gesture scrolls (true) or pulls an entry out (false)
    Vec3 mouseLatePos{};                    // pointer at the last travel measurement, screen pixels
    bool spawnFlag = true;                  // a copy may still be pulled out in this gesture
    bool isOutSidePanel = true;             // the copy being pulled is off the shelf
    bool panelState = false;                // the shelf is down
    std::vector<int> pricedUnlockedList;    // child indices of the scene's entries found bought

    void start() override;
    void update() override;
    void onTriggerEnter(TriggerArea& other) override;
    void onTriggerStay(TriggerArea& other) override;
    void onTriggerLeave(TriggerArea& other) override;
    void onNotification(const Notification& n) override;

    // A copy of the entry under objectsParent, named entry name + "_drag", carrying an
    // AquariumDragDrop; the entry is no longer free. Null when there is no objectsParent.
    GameObject* spawnNewDragDropItem(GameObject& selectedObject);
    // Slides the shelf down when it is up, up when it is down.
    void panelOperation();
    // Shows the back button again (the end of the upward slide).
    void hideObjects();

private:
    void buildShelf();
    void addFoundObjects();
    void fitPanel();
    // The placed copy of an entry back at `position` (kept inside the view).
    GameObject* restorePlaced(GameObject& entry, Vec3 position);
    void gesture();
    // The copy being pulled goes back to the shelf: destroyed, nothing saved, entry free.
    void takeBack(GameObject& copy);
    bool pointerOverPanel() const;
};

} // namespace ld
