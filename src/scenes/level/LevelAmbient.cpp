/*
 * Adds a sea's background life by pairing each creature's picture and Animator with a controller.
 * Motion here is driven by trigger names: the callbacks set on each animator answer "swim", "stop"
 * or "swimR" with tweens, while the school fish are moved every update instead. What a creature
 * must remember, such as its phase or its count of bursts, lives in its own callback. addAmbient
 * reads the diver, the camera follow and the fish root from LevelParts, so it has to run after the
 * steps that fill them; a part whose needs are absent is skipped silently.
 */
#include "scenes/level/LevelAmbient.h"

#include "core/Animation.h"
#include "core/Engine.h"
#include "core/Physics.h"
#include "core/Resources.h"
#include "core/Scene.h"
#include "core/Sprite.h"
#include "core/Tween.h"
#include "level/BaloonFishController.h"
#include "level/FishGroupController.h"
#include "level/FishGroupItem.h"
#include "level/OysterController.h"
#include "level/SmoothCamera2D.h"
#include "level/StarFishController.h"
#include "scenes/SceneKit.h"

#include <array>
#include <cmath>

namespace ld {

namespace {

// Drawn over the diver and the fish, as schools swim nearer the camera than they do.
constexpr int kSchoolOrder = 14;
constexpr int kFloorOrder = 8; // under the fish that swim past

// Where the fish of a school swim, from its middle; the first `size` are used.
constexpr std::array<Vec2, 7> kFormation{
    {{0.9f, 0.0f}, {0.0f, 0.5f}, {0.0f, -0.5f}, {-0.9f, 0.0f}, {-0.9f, 1.0f}, {-0.9f, -1.0f}, {-1.8f, 0.5f}}};
constexpr float kSchoolFishScale = 1.4f;

// A school fish darts up and down once it has been told to swim, faster as "speed"
// rises. It stays upright: a turned picture costs the software renderer many times more.
void schoolFishMotion(Animator& a, float dt, float& phase, Vec3 home) {
    // Until the first "swim" the phase does not advance either, so the fish waits exactly at its
    // place in the formation.
    if (a.triggerCount("swim") == 0) return;
    // At speed 1 the phase gains 6 radians a second: one rise and fall takes about 1.05 s, and the
    // sideways drift, at half the phase, about 2.1 s. Adding up the phase step by step keeps the
    // fish from jumping when "speed" changes.
    phase += dt * 6.0f * a.getFloat("speed");
    a.gameObject().setLocalPosition({home.x + std::sin(phase * 0.5f) * 0.05f, home.y + std::sin(phase) * 0.08f,
                                     home.z});
}

GameObject* schoolTemplate(Scene& s, const LevelDef::Schools& def) {
    GameObject* school = s.createTemplate("FishGroup");
    auto* item = school->addComponent<FishGroupItem>();
    item->normalAnimSpeed = 1;
    // A generous touch area: a small finger on a moving school should startle it.
    school->addComponent<BoxArea>(Vec2{3.8f, 2.8f});

    GameObject* fish = Scene::createChild(*school, "Fish");
    // At least one fish and no more than the formation has places for: a size of 0 gives 1, 4
    // gives 4 and 10 gives 7. This also keeps the index into kFormation in range.
    const int n = std::min(static_cast<int>(kFormation.size()), std::max(1, def.size));
    for (int i = 0; i < n; ++i) {
        const Vec3 home{kFormation[static_cast<size_t>(i)].x, kFormation[static_cast<size_t>(i)].y, 0};
        GameObject* f = kit::sprite(s, fish, "SchoolFish" + std::to_string(i), def.art, home, kSchoolOrder);
        f->setLocalScale({kSchoolFishScale, kSchoolFishScale, 1});
        auto* anim = f->addComponent<Animator>();
        anim->addTrigger("swim");
        anim->addFloat("speed", item->normalAnimSpeed);
        // Each fish starts one radian after the one before it, so the school does not move in
        // lockstep. Home is kept because the motion is an offset from it and so cannot drift.
        anim->onUpdate = [phase = static_cast<float>(i), home](Animator& a, float dt) mutable {
            schoolFishMotion(a, dt, phase, home);
        };
    }
    // One order below the fish, so they cover it where they overlap, and left of the rearmost
    // place in the formation, at x -1.8.
    GameObject* startle = kit::sprite(s, school, "Startle", "Ambient/school_startle", {-2.3f, 0, 0}, kSchoolOrder - 1);
    startle->setLocalScale({1.4f, 1.4f, 1});
    startle->setActive(false);
    return school;
}

// Needs a diver and a camera follow in the parts; addAmbient checks both before calling.
void addSchools(LevelParts& parts, const LevelDef::Schools& def) {
    Scene& s = parts.scene;
    auto* controller = s.createObject("FishGroupController")->addComponent<FishGroupController>();
    controller->fishGroupPrefab = Ref<GameObject>(schoolTemplate(s, def));
    controller->cameraScript = Ref<SmoothCamera2D>(parts.follow);
    controller->player = Ref<GameObject>(parts.diver);
    controller->waitTime = def.waitTime;
    controller->fishGroupSpeed = def.speed;
    controller->fishGroupDiff = def.diff;
}

// A burst of crawling: a little way to one side with a sway, the next burst back home,
// so a starfish keeps to its spot on the floor.
void starfishMotion(Animator& a, const std::string& trigger, Vec3 home, float reach, int& bursts) {
    GameObject* star = &a.gameObject();
    if (trigger == "swim") {
        // Even counts go out and odd ones come home. With home.x 5 and reach 0.4 the targets are
        // 5.4, 5, 5.4 and so on. Only "swim" advances the count, so a "stop" does not upset the
        // turns.
        const bool out = bursts++ % 2 == 0;
        TweenOptions move;
        move.time = StarFishController::kBurstSeconds;
        move.easing = Ease::easeInOutSine;
        Tween::moveTo(star, {out ? home.x + reach : home.x, home.y, home.z}, move);
        Ref<GameObject> ref(star);
        // Half the burst leans the star over and the other half rights it, so it is level again as
        // the crawl ends. A reach of 0.4 leans it 14 degrees, clockwise on the way out and the
        // other way coming home. The star may be gone by the halfway point, hence the checked
        // reference.
        TweenOptions sway;
        sway.time = StarFishController::kBurstSeconds / 2;
        sway.easing = Ease::easeInOutSine;
        sway.onComplete = [ref] {
            if (ref)
                Tween::rotateTo(ref.get(), {0, 0, 0},
                                {.time = StarFishController::kBurstSeconds / 2, .easing = Ease::easeInOutSine});
        };
        // Leaning into the way it goes.
        Tween::rotateTo(star, {0, 0, (out ? -reach : reach) * 35.0f}, sway);
    } else if (trigger == "stop") {
        // Only the lean is undone here; no new move is started, so the star is not sent back home
        // by a stop.
        Tween::rotateTo(star, {0, 0, 0}, {.time = 0.3f, .easing = Ease::easeOutQuad});
    }
}

void addStarfish(LevelParts& parts) {
    Scene& s = parts.scene;
    GameObject* root = s.createObject("Starfish");
    for (size_t i = 0; i < parts.def.starfish.size(); ++i) {
        const Vec3 home{parts.def.starfish[i].x, parts.def.starfish[i].y, 0};
        GameObject* star = kit::sprite(s, root, "Star" + std::to_string(i), parts.def.starfishArt, home, kFloorOrder);
        star->setLocalScale({1.2f, 1.2f, 1});
        auto* anim = star->addComponent<Animator>();
        anim->addTrigger("swim");
        anim->addTrigger("stop");
        // Neighbours crawl opposite ways.
        const float reach = i % 2 == 0 ? 0.4f : -0.4f;
        anim->onTrigger = [home, reach, bursts = 0](Animator& a, const std::string& t) mutable {
            starfishMotion(a, t, home, reach, bursts);
        };
        star->addComponent<StarFishController>();
    }
}

// How the oyster's lid sits on its shell (world units from the shell's centre, facing
// right) and how far it opens: the art's own layout.
struct OysterArt {
    // The point the lid turns about. The offsets here are taken before kOysterScale, which
    // enlarges them with the oyster: the joint at -0.46 ends up 0.69 units left of the centre.
    Vec2 lidJoint{-0.46f, 0.02f};
    Vec2 lidCentre{0.0f, 0.17f};
    Vec2 bubbles{0.4f, 0.08f};
    float open = 30;
};
constexpr float kOysterScale = 1.5f;

void addOysters(LevelParts& parts) {
    Scene& s = parts.scene;
    const OysterArt art;
    GameObject* root = s.createObject("Oysters");
    for (size_t i = 0; i < parts.def.oysters.size(); ++i) {
        GameObject* oyster = s.createObject("Oyster" + std::to_string(i), root);
        oyster->setLocalPosition({parts.def.oysters[i].x, parts.def.oysters[i].y, 0});
        oyster->setLocalScale({kOysterScale, kOysterScale, 1});
        kit::sprite(s, oyster, "Shell", "Ambient/oyster_shell", {}, kFloorOrder);
        GameObject* hinge = Scene::createChild(*oyster, "Hinge");
        hinge->setLocalPosition({art.lidJoint.x, art.lidJoint.y, 0});
        // The lid hangs from the hinge, so its place is measured from the joint: (0.46, 0.15).
        // Turning the hinge then swings the lid about its joint; turning the lid itself would spin
        // it about its own middle.
        kit::sprite(s, hinge, "Lid", "Ambient/oyster_lid",
                    {art.lidCentre.x - art.lidJoint.x, art.lidCentre.y - art.lidJoint.y, 0}, kFloorOrder + 1);
        GameObject* bubbleSpot = Scene::createChild(*oyster, "Bubbles");
        bubbleSpot->setLocalPosition({art.bubbles.x, art.bubbles.y, 0});
        auto* bubbles = bubbleSpot->addComponent<ParticleSystem>();
        bubbles->sprite = loadSprite("Effects/bubble");
        bubbles->burst = 3;
        bubbles->emissionRate = 6;
        bubbles->duration = 1.5f;
        bubbles->lifetime = 2.4f;
        bubbles->startSpeed = 1.1f;
        bubbles->spreadDegrees = 14;
        bubbles->startSize = 0.22f;
        // Shell 8, lid 9, bubbles 10: the bubbles rise in front of the open lid.
        bubbles->sortingOrder = kFloorOrder + 2;

        auto* anim = oyster->addComponent<Animator>();
        anim->addTrigger("swim");
        anim->addTrigger("stop");
        Ref<GameObject> hingeRef(hinge);
        // Both targets are fixed angles in the hinge's local space, not steps added to the present
        // one, so a repeated "swim" cannot open the lid further than art.open.
        anim->onTrigger = [hingeRef, open = art.open](Animator&, const std::string& t) {
            if (!hingeRef) return;
            if (t == "swim")
                Tween::rotateTo(hingeRef.get(), {0, 0, open},
                                {.time = 0.6f, .easing = Ease::easeOutBack, .space = TweenSpace::local});
            else if (t == "stop")
                Tween::rotateTo(hingeRef.get(), {0, 0, 0},
                                {.time = 0.5f, .easing = Ease::easeInOutQuad, .space = TweenSpace::local});
        };
        oyster->addComponent<OysterController>();
    }
}

} // namespace

// The fish needs a SpriteRenderer and an Animator on its own root; without either it is left as it
// was, with no puffed child and no controller.
void addBalloonPuff(GameObject& fish) {
    auto* body = fish.getComponent<SpriteRenderer>();
    auto* anim = fish.getComponent<Animator>();
    if (!body || !anim) return;
    GameObject* puffed = Scene::createChild(fish, "Puffed");
    auto* look = puffed->addComponent<SpriteRenderer>();
    look->sprite = loadSprite("Fish/fish30_puffed");
    look->sortingOrder = body->sortingOrder + 1;
    puffed->setActive(false);
    anim->addTrigger("swimR");
    constexpr Vec3 kDeflated{0.55f, 0.55f, 1};
    Ref<GameObject> puffRef(puffed), tailRef(fish.child(2));
    // The body is hidden through its colour's alpha rather than by deactivating the fish, because
    // the puffed look is the fish's child and would vanish with it.
    Ref<SpriteRenderer> bodyRef(body);
    anim->onTrigger = [puffRef, tailRef, bodyRef, kDeflated](Animator&, const std::string& t) {
        if (!puffRef || !bodyRef) return;
        GameObject* p = puffRef.get();
        if (t == "swim") {
            // Blown up all at once into a round, spiky ball.
            bodyRef->color.a = 0;
            if (tailRef) tailRef->setActive(false);
            p->setActive(true);
            p->setLocalScale(kDeflated);
            Tween::scaleTo(p, {1, 1, 1}, {.time = 0.9f, .easing = Ease::easeOutElastic});
        } else if (t == "swimR") {
            // The air goes out slowly, and the fish is its own shape again.
            Tween::scaleTo(p, kDeflated,
                           {.time = 1.2f, .easing = Ease::easeInOutQuad, .onComplete = [puffRef, tailRef, bodyRef] {
                                // The swap back waits for the end of the shrinking, so the ball
                                // and the normal fish are not seen together. Each reference is
                                // checked by itself, as 1.2 s have passed since the trigger.
                                if (puffRef) puffRef->setActive(false);
                                if (tailRef) tailRef->setActive(true);
                                if (bodyRef) bodyRef->color.a = 1;
                            }});
        }
    };
    fish.addComponent<BaloonFishController>();
}

void addAmbient(LevelParts& parts) {
    const LevelDef& def = parts.def;
    if (def.schools && parts.diver && parts.follow) addSchools(parts, *def.schools);
    if (!def.starfish.empty()) addStarfish(parts);
    if (!def.oysters.empty()) addOysters(parts);
    // Adding the puff gives a child to the fish, not to fishRoot, so the list being walked here
    // does not change under the loop.
    if (parts.fishRoot)
        for (const auto& child : parts.fishRoot->children())
            if (child->name == "Fish30") addBalloonPuff(*child);
}

} // namespace ld
