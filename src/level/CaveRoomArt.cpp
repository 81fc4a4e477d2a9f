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
    const Vec3 at = diver->position(), room = owner()->position();
    const float dy = std::fabs(at.y - room.y);
    // How far across the level towards the cave's side the diver is (the level's middle
    // is 0, the mouth about 13).
    const float across = room.x >= 0 ? at.x : -at.x;
    ArtPreloader& art = Engine::current().art();
    if (dy < bandHeight * 0.6f && across > kNearAcross) {
        away_ = 0;
        if (!wanted_) art.want(picture->sprite);
        wanted_ = true;
        return;
    }
    if (!wanted_ || (dy < bandHeight * 0.8f && across > kFarAcross)) {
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
