/*
 * Turns mouse and finger events into one stream of pointer events and maps positions to drawable
 * pixels with y up. The id of the held finger is the only state: while it is set, the mouse and
 * other fingers yield nothing.
 */
#include "platform/sdl/PointerTranslator.h"

namespace ld {

Vec2 windowToEngine(Vec2 window, Vec2 windowSize, Vec2 drawableSize) {
    // A window without size scales by 1 instead of dividing by zero. For 800 x 600 points on 1600
    // x 1200 pixels, y 100 becomes 1200 - 200 = 1000.
    const float sx = windowSize.x > 0 ? drawableSize.x / windowSize.x : 1;
    const float sy = windowSize.y > 0 ? drawableSize.y / windowSize.y : 1;
    return {window.x * sx, drawableSize.y - window.y * sy};
}

Vec2 touchToEngine(Vec2 normalized, Vec2 drawableSize) {
    return {normalized.x * drawableSize.x, drawableSize.y - normalized.y * drawableSize.y};
}

std::optional<PointerEvent> PointerTranslator::mouseButton(bool down, Vec2 p, bool fromTouch) {
    if (fromTouch || finger_) return std::nullopt;
    return PointerEvent{down ? PointerEvent::Type::down : PointerEvent::Type::up, p.x, p.y};
}

std::optional<PointerEvent> PointerTranslator::mouseMotion(Vec2 p, bool fromTouch) {
    if (fromTouch || finger_) return std::nullopt;
    return PointerEvent{PointerEvent::Type::move, p.x, p.y};
}

std::optional<PointerEvent> PointerTranslator::fingerDown(std::int64_t finger, Vec2 p) {
    if (finger_) return std::nullopt;
    finger_ = finger;
    return PointerEvent{PointerEvent::Type::down, p.x, p.y};
}

std::optional<PointerEvent> PointerTranslator::fingerMotion(std::int64_t finger, Vec2 p) {
    // An empty finger_ equals no id, so a finger still moving after cancel() is ignored.
    if (finger_ != finger) return std::nullopt;
    return PointerEvent{PointerEvent::Type::move, p.x, p.y};
}

PointerEvent PointerTranslator::cancel() {
    finger_.reset();
    return PointerEvent{PointerEvent::Type::cancel};
}

std::optional<PointerEvent> PointerTranslator::fingerUp(std::int64_t finger, Vec2 p) {
    if (finger_ != finger) return std::nullopt;
    finger_.reset();
    return PointerEvent{PointerEvent::Type::up, p.x, p.y};
}

} // namespace ld
