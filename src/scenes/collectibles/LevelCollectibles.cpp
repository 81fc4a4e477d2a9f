#include "scenes/collectibles/LevelCollectibles.h"

#include "collectibles/GoldController.h"
#include "collectibles/GoldGenerator.h"
#include "collectibles/HiddenObjectController.h"
#include "core/Scene.h"
#include "core/Sprite.h"
#include "core/UI.h"
#include "level/LevelStatusController.h"
#include "scenes/SceneKit.h"
#include "shell/SetUIForScreen.h"

namespace ld {

namespace {

constexpr float kSlotPixels = 200;
constexpr float kSlotGap = 30;

// The strip of three slots under the status bar; "Hidden" marks its middle, where a
// found object flies before it lands in its slot. Found slots can be tapped to see the
// object large.
GameObject* foundStrip(Scene& s, GameObject* bar, HiddenObjectController& controller) {
    const float width = 3 * kSlotPixels + 4 * kSlotGap;
    GameObject* strip = kit::image(s, bar, "FoundObjects", "UI/hidden_strip", {width, kSlotPixels + 2 * kSlotGap});
    strip->getComponent<Image>()->raycastTarget = false;
    auto* corner = strip->addComponent<SetUIForScreen>();
    corner->setPosition = SetUIForScreen::Position::upLeft;
    corner->distanceY = 2.4f; // below the status bar

    // The frames lie under the slots: a slot's own image is its object's picture.
    GameObject* frames = Scene::createChild(*strip, "Frames");
    GameObject* slots = Scene::createChild(*strip, "Slots");
    // The large picture of a found object, in the middle of the view on a canvas of its own
    // under the level's: the modal panels cover it too.
    GameObject* panel = kit::image(s, kit::canvas(s, "FoundObjectCanvas", 9), "FoundObjectPanel", "UI/object_panel",
                                   {900, 900});
    panel->getComponent<Image>()->raycastTarget = false;
    GameObject* big = kit::image(s, panel, "Object", "", {600, 600});
    big->getComponent<Image>()->preserveAspect = true;
    panel->setLocalScale({0, 0, 0});
    Ref<HiddenObjectController> owner(&controller);
    Ref<GameObject> bigRef(big), panelRef(panel);
    for (int i = 0; i < 3; ++i) {
        const float x = (static_cast<float>(i) - 1) * (kSlotPixels + kSlotGap);
        GameObject* frame = kit::image(s, frames, "Frame" + std::to_string(i), "UI/hidden_slot",
                                       {kSlotPixels, kSlotPixels}, {x, 0, 0});
        frame->getComponent<Image>()->raycastTarget = false;
        GameObject* slot = kit::image(s, slots, "Slot" + std::to_string(i), "",
                                      {kSlotPixels * 0.78f, kSlotPixels * 0.78f}, {x, 0, 0});
        auto* picture = slot->getComponent<Image>();
        picture->preserveAspect = true;
        picture->hideWithoutSprite = true;
        // Not yet found: the picture shows faded until its button turns interactable.
        auto* b = slot->addComponent<Button>();
        b->setInteractable(false);
        b->addListener([owner, bigRef, panelRef, picture = Ref<Image>(picture)] {
            if (!owner || !bigRef || !panelRef || !picture) return;
            bigRef->getComponent<Image>()->sprite = picture->sprite;
            owner->openCollectedObjectPanel(*panelRef);
        });
    }
    GameObject* hidden = Scene::createChild(*strip, "Hidden");
    GameObject* target = Scene::createChild(*hidden, "Target");
    Scene::createChild(*target, "Point");
    controller.hiddenItemsPanel = Ref<GameObject>(slots);
    return strip;
}

// Hiding places are named by side and number ("HidingL3", "HidingR0"), so a replay can
// swim to one by name.
GameObject* hidingPlaces(Scene& s, GameObject* parent, const std::string& name, const std::vector<Vec2>& spots) {
    GameObject* side = s.createObject(name, parent);
    for (size_t i = 0; i < spots.size(); ++i) {
        GameObject* place = s.createObject("Hiding" + name.substr(0, 1) + std::to_string(i), side);
        place->setLocalPosition({spots[i].x, spots[i].y, 0});
        place->addComponent<SpriteRenderer>();
    }
    return side;
}

} // namespace

void addHiddenObjects(LevelParts& parts) {
    const LevelDef& def = parts.def;
    if (def.leftHidingPlaces.empty() && def.rightHidingPlaces.empty()) return;
    Scene& s = parts.scene;
    GameObject* root = s.createObject("HiddenObjects");
    auto* controller = root->addComponent<HiddenObjectController>();
    controller->levelController = Ref<LevelStatusController>(parts.status);
    controller->leftContent = Ref<GameObject>(hidingPlaces(s, root, "Left", def.leftHidingPlaces));
    controller->rightContent = Ref<GameObject>(hidingPlaces(s, root, "Right", def.rightHidingPlaces));
    // Part of the status bar, so that the modal panels cover it (the panel container must
    // stay the canvas's child 3).
    if (parts.status) foundStrip(s, &parts.status->gameObject(), *controller);
}

void addCoins(LevelParts& parts) {
    Scene& s = parts.scene;
    GameObject* counter = s.createObject("GoldController");
    counter->addComponent<GoldController>()->coinText = Ref<Text>(parts.coinLabel);
    for (size_t i = 0; i < parts.def.coinFields.size(); ++i) {
        const auto& field = parts.def.coinFields[i];
        auto* gen = s.createObject("Coins" + std::to_string(i))->addComponent<GoldGenerator>();
        gen->goldCounts = field.goldCounts;
        gen->positions = field.positions;
        gen->xLeft = field.xLeft;
        gen->xRight = field.xRight;
        gen->distance = field.distance;
    }
}

} // namespace ld
