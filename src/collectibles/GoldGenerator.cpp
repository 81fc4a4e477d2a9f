/*
 * Places coins by drawing random points and rejecting those too close to one already accepted.
 * start() makes the parent object and loads the template before it calls SetGolds(), which uses
 * both. objectList holds the accepted points of all bands, so the spacing also holds across band
 * limits.
 */
#include "collectibles/GoldGenerator.h"

#include "core/Engine.h"
#include "core/Log.h"
#include "core/Resources.h"

namespace ld {

void GoldGenerator::start() {
    CreateParentObjects();
    gold = Ref<GameObject>(loadTemplate("Golds/Gold"));
    objectList.clear();
    SetGolds();
}

void GoldGenerator::CreateParentObjects() { allGolds = Ref<GameObject>(Engine::current().createObject("All Golds")); }

void GoldGenerator::SetGolds() {
    GameObject* tmpl = gold.get();
    // Four limits make three bands; an empty list gives -1 and the loop is skipped.
    const int bands = static_cast<int>(positions.size()) - 1;
    for (int b = 0; b < bands; ++b) {
        const int count = b < static_cast<int>(goldCounts.size()) ? goldCounts[static_cast<size_t>(b)] : 0;
        const float y0 = positions[static_cast<size_t>(b)], y1 = positions[static_cast<size_t>(b) + 1];
        for (int c = 0; c < count; ++c) {
            bool placed = false;
            for (int attempt = 0; attempt < kMaxAttempts && !placed; ++attempt) {
                const Vec2 p{random().range(xLeft, xRight), random().range(y0, y1)};
                // Taken as placed until an earlier point proves too near; the loop then draws
                // again while tries remain.
                placed = true;
                for (const Vec2& q : objectList)
                    if (ld::distance(p, q) < distance) {
                        placed = false;
                        break;
                    }
                if (!placed) continue;
                if (tmpl) Engine::current().instantiate(*tmpl, Vec3{p.x, p.y, 0}, allGolds.get());
                objectList.push_back(p);
            }
            if (!placed)
                debugLog("Gold - no room for coin " + std::to_string(c + 1) + " of band " + std::to_string(b) +
                         " after " + std::to_string(kMaxAttempts) + " tries");
        }
    }
}

} // namespace ld
