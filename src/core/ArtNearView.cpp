#include "core/ArtNearView.h"

#include "core/ArtPreloader.h"
#include "core/Camera.h"
#include "core/Engine.h"
#include "core/GameObject.h"
#include "core/Sprite.h"
#include "core/Time.h"

#include <algorithm>

namespace ld {

void ArtNearView::lateUpdate() {
    Engine& engine = Engine::current();
    const Camera* cam = engine.mainCamera();
    auto* picture = owner()->getComponent<SpriteRenderer>();
    if (!cam || !picture || !picture->sprite || engine.screenHeight() <= 0) return;
    const Vec3 eye = cam->owner()->position();
    const float hh = cam->orthographicSize;
    const float hw = hh * static_cast<float>(engine.screenWidth()) / static_cast<float>(engine.screenHeight());
    const Bounds b = picture->bounds();
    const Vec3 lo = b.min(), hi = b.max();
    // How far apart the two rectangles are along each axis (negative: how far they overlap).
    const float gx = std::max(lo.x - (eye.x + hw), (eye.x - hw) - hi.x);
    const float gy = std::max(lo.y - (eye.y + hh), (eye.y - hh) - hi.y);
    constexpr float kOverlap = -0.01f;
    const bool inView = gx < kOverlap && gy < kOverlap;
    const float gap = std::max({gx, gy, 0.0f});
    // Closing in: along every axis on which the two are still apart (or only touch), at
    // a swimmer's pace, not a camera settling by hair's breadths. A camera sliding along
    // the edge of a band it only touches never shows it.
    const float dt = Time::unscaledDeltaTime();
    auto nearing = [&](float now, float last) {
        return now < kOverlap || (dt > 0 && (last - now) / dt > kClosingSpeed);
    };
    const bool closing = started_ && nearing(gx, lastGx_) && nearing(gy, lastGy_);
    lastGx_ = gx;
    lastGy_ = gy;
    started_ = true;
    ArtPreloader& art = engine.art();
    if (inView || (closing && gap < ahead)) {
        if (!wanted_) art.want(picture->sprite);
        wanted_ = true;
        away_ = 0;
        return;
    }
    if (!wanted_) return;
    away_ += dt;
    if (away_ < giveBackAfter) return;
    art.giveBack(picture->sprite);
    wanted_ = false;
    away_ = 0;
}

} // namespace ld
