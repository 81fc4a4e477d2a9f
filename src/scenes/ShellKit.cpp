/*
 * Adds to the basic kit a backdrop that fits the view, a fish that swims by itself and a button
 * tied to a corner. The backdrop is sized once, when it is built, while the fish is moved frame by
 * frame from its Animator's update. It stays still until the trigger "swim" sets a flag that its
 * two callbacks share.
 */
#include "scenes/ShellKit.h"

#include "core/Animation.h"
#include "core/Camera.h"
#include "core/Engine.h"
#include "core/Sprite.h"
#include "core/UIButton.h"
#include "scenes/FishTemplates.h"
#include "scenes/SceneKit.h"

#include <cmath>

namespace ld::kit {

GameObject* backdrop(Scene& s, const std::string& path) {
    // Far behind the fish and decorations, which stand at z = 0.
    GameObject* b = sprite(s, nullptr, "Backdrop", path, {0, 0, 50}, -100);
    // A screen wider than the picture (21:9 against art drawn for 20:9) gets it a little
    // larger, so that no bare colour shows beside it.
    if (auto& art = b->getComponent<SpriteRenderer>()->sprite; art && art->width > 0) {
        // The view, with 8 pixels to spare, in world units over the picture's width. At 21:9 the
        // view is 3584 pixels wide, so art 34 units wide gives 35.92 / 34, about 1.06. Ratios up
        // to 1 leave the scale alone.
        const float wide = (viewSize().x + 8) / 100 / art->worldSize().x;
        if (wide > 1) b->setLocalScale({wide, wide, 1});
    }
    return b;
}

GameObject* swimmingFish(Scene& s, GameObject& group, int number, Vec2 start, float speed, float scale) {
    GameObject* fish = s.createObject("Fish" + std::to_string(number), &group);
    fish->setLocalPosition({start.x, start.y, 0});
    const float facing = speed < 0 ? -1.0f : 1.0f; // the art faces right
    fish->setLocalScale({scale * facing, scale, 1});
    addFishBodyAndTail(*fish, number);

    auto* anim = fish->addComponent<Animator>();
    anim->addTrigger("swim");
    struct Swim {
        bool on = false;
        float phase = 0;
        float homeY = 0, baseY = 0;
    };
    auto state = std::make_shared<Swim>();
    state->homeY = state->baseY = start.y;
    anim->onTrigger = [state](Animator&, const std::string& trigger) {
        if (trigger == "swim") state->on = true;
    };
    anim->onUpdate = [state, speed, scale](Animator& a, float dt) {
        if (!state->on) return;
        GameObject& f = a.gameObject();
        state->phase += dt * 6.0f;
        if (GameObject* j = f.child(0)) j->setLocalEulerAngles({0, 0, std::sin(state->phase) * 14.0f});
        Vec3 p = f.localPosition();
        p.x += speed * dt;
        const Camera* cam = Engine::current().mainCamera();
        // The margin of 1.5 units times the scale takes the fish out of sight before it changes
        // sides: at scale 1.4 it goes 2.1 units past the view.
        const float edge = (cam ? cam->halfWidth() : 14.0f) + 1.5f * scale;
        if ((speed > 0 && p.x > edge) || (speed < 0 && p.x < -edge)) {
            p.x = speed > 0 ? -edge : edge;
            // Drawn from homeY, not from the last baseY, so the height stays within 0.8 of the
            // start however often the fish crosses.
            state->baseY = state->homeY + random().range(-0.8f, 0.8f);
        }
        p.y = state->baseY + std::sin(state->phase * 0.25f) * 0.25f;
        f.setLocalPosition(p);
    };
    return fish;
}

Button* cornerButton(Scene& s, GameObject* canvas, const std::string& name, const std::string& path, float size,
                     SetUIForScreen::Position corner, float marginX, float marginY, std::function<void()> onClick) {
    Button* b = button(s, canvas, name, path, {size, size}, {}, std::move(onClick));
    auto* place = b->gameObject().addComponent<SetUIForScreen>();
    place->setPosition = corner;
    place->distanceX = marginX;
    place->distanceY = marginY;
    return b;
}

} // namespace ld::kit
