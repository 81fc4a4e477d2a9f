#include "level/FishSpawner.h"

#include "core/Animation.h"
#include "core/Engine.h"
#include "core/Sprite.h"
#include "level/FishItem.h"
#include "level/LevelStatusController.h"
#include "level/SmoothCamera2D.h"
#include "level/UIAnimController.h"

#include <cmath>

namespace ld {

namespace {
// A route end moved to where the whole fish is in the level's water: a deep spawn
// position sends the lionfish's diagonal way down below the sea floor, so the fish stops
// on the floor instead. The sides count only the fish's centre: fish may swim in and out
// past the edge of the view as they do at their starts.
Vec3 insideLevel(const GameObject& fish, Vec3 end, const SmoothCamera2D& cam) {
    const float S = cam.bandHeight();
    const float halfWidth = cam.bgSize.x / 200.0f;
    const float surface = S / 2;
    const float floor = -static_cast<float>(2 * cam.depth - 1) * S / 2;
    float below = 0, above = 0;
    if (auto* body = fish.getComponent<SpriteRenderer>(); body && body->sprite) {
        const Bounds b = body->bounds();
        below = fish.position().y - b.min().y;
        above = b.max().y - fish.position().y;
    }
    if (end.x < -halfWidth) end.x = -halfWidth;
    else if (end.x > halfWidth) end.x = halfWidth;
    if (end.y - below < floor) end.y = floor + below;
    else if (end.y + above > surface) end.y = surface - above;
    return end;
}
} // namespace

void FishSpawner::update() {
    SmoothCamera2D* cam = cameraScript.get();
    GameObject* diver = player.get();
    if (!cam || !diver) return;
    GameObject& self = gameObject();
    const float S = cam->bandHeight();
    if (std::fabs(diver->position().y - self.position().y) < S / 2) {
        movementFlag = true;
        if (GameObject* existing = self.child(0)) {
            if (auto* f = existing->getComponent<FishItem>()) f->destroyFlag = f->name == "fish41";
            return;
        }
        GameObject* tmpl = fishPrefab.get();
        if (!tmpl) return;
        Vec3 at = self.position();
        GameObject* fish = Engine::current().instantiate(*tmpl, Vec3{at.x, at.y, tmpl->position().z}, &self);
        auto* item = fish->getComponent<FishItem>();
        if (!item) return;
        item->levelController = levelController;
        item->infoBG = infoBG;
        Vec3 p = fish->position();
        item->startPos = p;
        item->endPos = {-p.x, p.y, p.z};
        if (fish->name == "Fish9(Clone)") item->endPos = {-p.x, p.y - 10, p.z};
        item->endPos = insideLevel(*fish, item->endPos, *cam);
        item->speedConst = speedConst;
        item->startFlag = true;
        if (auto* anim = fish->getComponent<Animator>(); anim && anim->parameterCount() > 0) anim->setTrigger("swim");
        if (GameObject* ui = findObject("UIAnimController"))
            if (auto* uac = ui->getComponent<UIAnimController>(); uac && !item->name.empty())
                if (GameObject* marker = fish->child(1)) uac->AddUIAnimation(*marker);
    } else if (movementFlag) {
        if (GameObject* existing = self.child(0))
            if (auto* f = existing->getComponent<FishItem>()) f->destroyFlag = true;
        movementFlag = false;
    }
}

} // namespace ld
