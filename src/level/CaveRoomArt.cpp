#include "level/CaveRoomArt.h"

#include "core/ArtPreloader.h"
#include "core/Engine.h"
#include "core/Sprite.h"
#include "core/Time.h"

#include <cmath>

namespace ld {

void CaveRoomArt::update() {
    GameObject* diver = player.get();
    auto* picture = owner()->getComponent<SpriteRenderer>();
    if (!diver || !picture || !picture->sprite) return;
    const float dy = std::fabs(diver->position().y - owner()->position().y);
    ArtPreloader& art = Engine::current().art();
    if (dy < bandHeight * 0.6f) {
        away_ = 0;
        if (!wanted_) art.want(picture->sprite);
        wanted_ = true;
        return;
    }
    if (!wanted_ || dy < bandHeight * 0.8f) {
        away_ = 0;
        return;
    }
    away_ += Time::deltaTime();
    if (away_ < giveBackAfter) return;
    art.giveBack(picture->sprite);
    wanted_ = false;
    away_ = 0;
}

} // namespace ld
