/*
 * Turns a preset's stored settings into one Tween call on its owner, chosen by kind; options are
 * passed as a copy, so play() can be repeated.
 */
#include "core/TweenPreset.h"

#include "core/Engine.h"
#include "core/GameObject.h"
#include "core/Log.h"

namespace ld {

bool TweenPreset::play() {
    GameObject* obj = owner();
    if (!obj) return false;
    switch (kind) {
    case TweenKind::position: return Tween::moveTo(obj, target, options);
    case TweenKind::scale: return Tween::scaleTo(obj, target, options);
    case TweenKind::rotation: return Tween::rotateTo(obj, target, options);
    case TweenKind::alpha: return Tween::fadeTo(obj, alpha, options);
    case TweenKind::shakeScale: return Tween::shakeScale(obj, target, options);
    case TweenKind::value: break;
    }
    debugLog("TweenPreset on " + obj->name + ": a value tween cannot be played from a preset");
    return false;
}

void TweenPreset::stop() {
    // Stops by kind, so a tween of this kind that other code started on the object ends too.
    if (GameObject* obj = owner()) Tween::stop(obj, kind);
}

} // namespace ld
