/*
 * Bobs an object between two absolute heights taken from its position at start, and again on
 * enabling when isPlayer is set, since it may have moved meanwhile.
 */
#include "level/SpringAnim.h"

#include "core/Engine.h"
#include "core/GameObject.h"

#include <cmath>

namespace ld {

void SpringAnim::takeHeights() {
    float y = gameObject().position().y;
    yMaxDist = y + yMax;
    yMinDist = y + yMin;
}

void SpringAnim::start() { takeHeights(); }

void SpringAnim::onEnable() {
    if (isPlayer) takeHeights();
}

void SpringAnim::update() {
    GameObject& o = gameObject();
    Vec3 p = o.position();
    const float target = isUp ? yMinDist : yMaxDist;
    o.setPosition(moveTowards(p, Vec3{p.x, target, p.z}, speed * Time::deltaTime()));
    // Around a base of 0 with yMax 0.2, the way up ends once y passes 0.1.
    if (std::fabs(o.position().y - target) < 0.1f) isUp = !isUp;
}

} // namespace ld
