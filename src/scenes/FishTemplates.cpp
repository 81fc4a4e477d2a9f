/*
 * Assembles a fish from its number: sprites, touch area, behaviour components and child objects
 * all go onto a given root. Registered templates and fish placed straight into a scene share
 * buildFish, differing in the placed flag; the body and tail helpers also serve callers that want
 * the looks alone. Since buildFish resets the root's scale and position, placement and mirroring
 * have to follow it.
 */
#include "scenes/FishTemplates.h"

#include "core/Animation.h"
#include "core/Physics.h"
#include "core/Resources.h"
#include "core/Scene.h"
#include "core/Sprite.h"
#include "level/FishItem.h"
#include "level/FrontWhileTalking.h"
#include "scenes/ArtLayout.h"
#include "scenes/FishRoster.h"

#include <cmath>
#include <string>

namespace ld {

namespace {
void addBody(GameObject& fish, int number) {
    auto* body = fish.addComponent<SpriteRenderer>();
    body->sprite = loadSprite("Fish/fish" + std::to_string(number) + "_body");
    body->sortingOrder = 10;
}

void addTail(GameObject& fish, int number, const FishArt& art) {
    GameObject* joint = Scene::createChild(fish, "TailJoint");
    joint->setLocalPosition({art.tailJoint.x, art.tailJoint.y, 0});
    GameObject* tail = Scene::createChild(*joint, "Tail");
    // Taken relative to the joint, so turning the joint swings the tail about it: with the default
    // art, -0.7 minus -0.5 puts the tail at x -0.2.
    tail->setLocalPosition({art.tailCentre.x - art.tailJoint.x, art.tailCentre.y - art.tailJoint.y, 0});
    auto* t = tail->addComponent<SpriteRenderer>();
    t->sprite = loadSprite("Fish/fish" + std::to_string(number) + "_tail");
    // One below the body's 10, so the tail's root tucks behind it.
    t->sortingOrder = 9;
}
} // namespace

void addFishBodyAndTail(GameObject& fish, int number) {
    addBody(fish, number);
    addTail(fish, number, fishArt(number));
}

void buildFish(GameObject& root, int number, bool placed) {
    const std::string n = std::to_string(number);
    const FishArt art = fishArt(number);
    root.tag = placed ? "StaticItem" : "BigFish";
    root.setLocalScale({kFishScale, kFishScale, 1});
    root.setLocalPosition({0, 0, 0});

    addBody(root, number);
    root.addComponent<BoxArea>(Vec2{art.bodySize.x * 0.9f, art.bodySize.y * 0.9f});
    auto* item = root.addComponent<FishItem>();
    item->name = "fish" + n;
    item->staticItem = placed;
    item->tailFlag = !placed;
    // The tail turns once it is within 0.1 of either height, so only what lies beyond
    // that shows: 0.2 waves it by 0.1 each way of its rest.
    item->animDist = 0.2f;
    item->animSpeed = 3.0f;
    root.addComponent<FrontWhileTalking>();
    auto* anim = root.addComponent<Animator>();
    anim->addTrigger("swim");

    GameObject* shine = Scene::createChild(root, "Shine");
    shine->setLocalPosition({art.bodySize.x * 0.2f, art.bodySize.y * 0.2f, 0});

    GameObject* marker = Scene::createChild(root, "Marker");
    marker->setLocalPosition({0, art.bodySize.y * 0.5f + 0.25f, 0});
    // Cancels the root's scale: 1 / 1.6 * 1.2 is 0.75, and 0.75 under a root of 1.6 comes out at
    // 1.2.
    marker->setLocalScale({1 / kFishScale * 1.2f, 1 / kFishScale * 1.2f, 1});
    auto* badge = marker->addComponent<SpriteRenderer>();
    badge->sprite = loadSprite("UI/fish_marker");
    badge->sortingOrder = 12;

    // Goes last so the tail joint becomes child 2, after the shine and the marker.
    addTail(root, number, art);
}

void registerFishTemplates(Resources& resources) {
    for (const RosterFish& f : fishRoster()) {
        const int number = f.number;
        // Captures the number itself, so the builder holds no reference to the loop's variables.
        resources.registerTemplate("Fish/fish" + std::to_string(number), [number](GameObject& root) {
            root.name = "Fish" + std::to_string(number);
            buildFish(root, number, false);
        });
    }
}

GameObject* placeFish(Scene& s, GameObject& parent, int number, float x, float y, bool faceLeft) {
    GameObject* fish = s.createObject("Fish" + std::to_string(number), &parent);
    buildFish(*fish, number, true);
    fish->setLocalPosition({x, y, 0});
    if (faceLeft) {
        // Negating x mirrors the children too and keeps the size buildFish set: 1.6 becomes -1.6.
        Vec3 sc = fish->localScale();
        fish->setLocalScale({-sc.x, sc.y, sc.z});
    }
    return fish;
}

} // namespace ld
