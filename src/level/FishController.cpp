#include "level/FishController.h"

#include "core/Engine.h"

namespace ld {

void FishController::awake() {
    GameObject* content = fishSpawnerContent.get();
    if (!content) return;
    GameObject& positions = gameObject();
    int n = positions.childCount();
    const int count = content->childCount();
    // Take the current first child each time and move it to the end: the order at the
    // end is the order at the start.
    for (int i = 0; i < count; ++i) {
        GameObject* c = content->child(0);
        if (c->tag == "Spawner" && n > 0) {
            const int r = random().range(0, n);
            GameObject* spot = positions.child(r);
            Vec3 p = spot->localPosition();
            if (c->name == "SpawnerArea-Kalkan") p.x = -p.x;
            c->setLocalPosition(p);
            spot->setAsLastSibling();
            --n;
        }
        c->setAsLastSibling();
    }
}

} // namespace ld
