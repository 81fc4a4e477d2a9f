#include "scenes/level/FishCard.h"

#include "core/Resources.h"
#include "core/Scene.h"
#include "core/UI.h"
#include "level/FishNameCard.h"
#include "scenes/FishRoster.h"
#include "scenes/SceneKit.h"

namespace ld {

GameObject* buildFishNameCard(Scene& s, GameObject* container) {
    const Vec2 view = kit::viewSize();
    // Low on the screen, clear of the status bar and the corner buttons; nothing on it
    // takes a press, so the diver still swims where the child taps.
    GameObject* card = kit::image(s, container, "infoBG", "UI/panel", {1040, 320}, {0, -view.y / 2 + 240, 0});
    card->getComponent<Image>()->raycastTarget = false;
    auto* nc = card->addComponent<FishNameCard>();
    GameObject* pic = kit::image(s, card, "Picture", "", {340, 250}, {-310, 0, 0});
    pic->getComponent<Image>()->raycastTarget = false;
    pic->getComponent<Image>()->preserveAspect = true;
    pic->getComponent<Image>()->hideWithoutSprite = true;
    nc->picture = Ref<Image>(pic->getComponent<Image>());
    nc->label = Ref<Text>(kit::text(s, card, "Name", "", 84, {600, 140}, {170, 0, 0}));
    for (const RosterFish& f : fishRoster()) {
        const std::string key = "fish" + std::to_string(f.number);
        nc->names[key] = uiText("fish.name." + key);
    }
    card->setActive(false);
    return card;
}

} // namespace ld
