/*
 * Assembles the diver from jointed parts and hands it to the rest of the level. buildDiver makes
 * the figure with its movement components; addDiver then adds the girl's look, the bubble template
 * and the camera link, and stores the result in parts.diver. The fish, cave and ambient steps read
 * that pointer, so they must come later, while the camera step must come first or the follow is
 * not linked. The paddling finds limbs by child index, so the order in which buildDiver creates
 * children matters.
 */
#include "scenes/level/LevelDiver.h"

#include "core/Animation.h"
#include "core/Physics.h"
#include "core/Resources.h"
#include "core/Scene.h"
#include "core/Sprite.h"
#include "level/BubbleRise.h"
#include "level/DiverGoodbye.h"
#include "level/PlayerMove.h"
#include "level/SmoothCamera2D.h"
#include "level/SpringAnim.h"
#include "scenes/ArtLayout.h"
#include "scenes/DiverLook.h"

#include <cmath>

namespace ld {

namespace {

// The diver is drawn larger than its art, as the fish are, to suit a small child's eye.
constexpr float kDiverScale = 1.5f;

// The diver's limbs paddle at a rate that follows the animation parameter "speed".
void paddle(Animator& a, float dt, float& phase) {
    // At speed 1 a full kick takes about 1.26 s; at speed 0 the limbs freeze where they are.
    phase += dt * 5.0f * a.getFloat("speed");
    GameObject& d = a.gameObject();
    const float kick = std::sin(phase) * 18.0f;
    // The arms run 1.5 radians ahead of the legs, about a quarter of a cycle, so they are near the
    // end of a stroke as the legs pass the middle.
    const float stroke = std::sin(phase + 1.5f) * 12.0f;
    if (GameObject* legR = d.child(5)) legR->setLocalEulerAngles({0, 0, kick});
    if (GameObject* legL = d.child(6)) legL->setLocalEulerAngles({0, 0, -kick});
    if (GameObject* armR = d.child(3)) armR->setLocalEulerAngles({0, 0, stroke});
    if (GameObject* armL = d.child(4)) armL->setLocalEulerAngles({0, 0, -stroke});
}

} // namespace

GameObject* buildDiver(Scene& s, Vec3 position) {
    const DiverArt art = diverArt();
    GameObject* diver = s.createObject("Player");
    diver->tag = "Player";
    diver->setLocalPosition(position);
    diver->setLocalScale({kDiverScale, kDiverScale, 1});
    diver->addComponent<BoxArea>(Vec2{art.size.x * 0.8f, art.size.y * 0.8f});

    // Has to be the first child: it takes index 0, which puts the parts at 1 to 6, where paddle
    // looks for them.
    GameObject* bounds = Scene::createChild(*diver, "Bounds");
    auto* outline = bounds->addComponent<SpriteRenderer>();
    outline->sprite = loadSprite("Diver/boy_preview");
    if (!outline->sprite) {
        // Without art the diver still has its size.
        auto sp = std::make_shared<Sprite>();
        sp->name = "boy_preview";
        sp->width = static_cast<int>(art.size.x * 100);
        sp->height = static_cast<int>(art.size.y * 100);
        outline->sprite = sp;
    }
    outline->color.a = 0; // measures the diver, never drawn

    std::vector<const DiverPartArt*> byChild(7, nullptr);
    for (const auto& p : art.parts)
        if (p.child >= 1 && p.child <= 6) byChild[static_cast<size_t>(p.child)] = &p;
    for (int c = 1; c <= 6; ++c) {
        const DiverPartArt* p = byChild[static_cast<size_t>(c)];
        // A part without art still gets an empty object to hold its index. If part 2 were left
        // out, the legs would slide from 5 and 6 to 4 and 5, and paddle would turn the wrong
        // limbs.
        GameObject* part = Scene::createChild(*diver, p ? p->part : "part" + std::to_string(c));
        if (!p) continue;
        part->setLocalPosition({p->joint.x, p->joint.y, 0});
        auto* skin = part->addComponent<SpriteMeshSkin>();
        skin->mesh = diverPartMesh(*p, "boy");
        skin->sortingOrder = 30 + p->order;
    }
    GameObject* coins = Scene::createChild(*diver, "PlayerCoinCollector");
    // The full size of the art, against 0.8 of it for the diver's own area, so coins are reached
    // slightly beyond the body.
    coins->addComponent<BoxArea>(Vec2{art.size.x, art.size.y});

    auto* spring = diver->addComponent<SpringAnim>();
    spring->isPlayer = true;
    spring->speed = 0.35f;
    auto* anim = diver->addComponent<Animator>();
    anim->addFloat("speed", 1);
    anim->onUpdate = [phase = 0.0f](Animator& a, float dt) mutable { paddle(a, dt, phase); };
    diver->addComponent<PlayerMove>();
    diver->addComponent<DiverGoodbye>();
    return diver;
}

void addDiver(LevelParts& parts) {
    Scene& s = parts.scene;
    GameObject* diver = buildDiver(s, {0, 0, 0});
    addGirlLook(s, *diver);
    GameObject* bubble = s.createTemplate("Bubble");
    auto* bubbleArt = bubble->addComponent<SpriteRenderer>();
    bubbleArt->sprite = loadSprite("Effects/bubble");
    bubbleArt->sortingOrder = 50;
    bubble->addComponent<BubbleRise>();
    diver->getComponent<PlayerMove>()->bubblePrefab = Ref<GameObject>(bubble);
    if (parts.follow) parts.follow->player = Ref<GameObject>(diver);
    parts.diver = diver;
}

} // namespace ld
