/*
 * Sorts SDL events by type and passes the pointer ones to the translator, with positions already
 * converted to engine coordinates. The translator keeps the state between events and decides
 * whether one yields a pointer event.
 */
#include "platform/sdl/SdlPointerInput.h"

#include <SDL.h>

namespace ld {

std::optional<PointerEvent> pointerEventFrom(const SDL_Event& e, PointerTranslator& pointer, SDL_Window* window,
                                             SDL_Renderer* renderer) {
    // Asked for anew at each call, so a resized window takes effect with the next event.
    int ww = 0, wh = 0, dw = 0, dh = 0;
    SDL_GetWindowSize(window, &ww, &wh);
    SDL_GetRendererOutputSize(renderer, &dw, &dh);
    const Vec2 windowSize{static_cast<float>(ww), static_cast<float>(wh)};
    const Vec2 drawable{static_cast<float>(dw), static_cast<float>(dh)};
    auto mouseAt = [&](int x, int y) {
        return windowToEngine({static_cast<float>(x), static_cast<float>(y)}, windowSize, drawable);
    };
    switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        if (e.button.button != SDL_BUTTON_LEFT) return std::nullopt;
        // SDL can also report a touch as a mouse event, marked by this id; the translator is told,
        // as the finger events arrive too.
        return pointer.mouseButton(e.type == SDL_MOUSEBUTTONDOWN, mouseAt(e.button.x, e.button.y),
                                   e.button.which == SDL_TOUCH_MOUSEID);
    case SDL_MOUSEMOTION:
        return pointer.mouseMotion(mouseAt(e.motion.x, e.motion.y), e.motion.which == SDL_TOUCH_MOUSEID);
    case SDL_FINGERDOWN:
        // Finger positions are fractions of the window, so the drawable size alone is enough to
        // convert them.
        return pointer.fingerDown(e.tfinger.fingerId, touchToEngine({e.tfinger.x, e.tfinger.y}, drawable));
    case SDL_FINGERMOTION:
        return pointer.fingerMotion(e.tfinger.fingerId, touchToEngine({e.tfinger.x, e.tfinger.y}, drawable));
    case SDL_FINGERUP: return pointer.fingerUp(e.tfinger.fingerId, touchToEngine({e.tfinger.x, e.tfinger.y}, drawable));
    default: return std::nullopt;
    }
}

} // namespace ld
