#include "level/FishSpawner.h"

#include "core/Animation.h"
#include "core/Engine.h"
#include "level/FishItem.h"
#include "level/LevelStatusController.h"
#include "level/SmoothCamera2D.h"
#include "level/UIAnimController.h"

#include <cmath>

namespace ld {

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
