// The pointer's share of SDL's event stream, for every backend that reads SDL events:
// left mouse button and mouse motion (in window points) and fingers (0..1 of the
// window) become the engine's pointer events in drawable pixels.
#pragma once

#include "platform/sdl/PointerTranslator.h"

#include <optional>

struct SDL_Renderer;
struct SDL_Window;
union SDL_Event;

namespace ld {

// The pointer event for `e`, or nothing when `e` is no pointer event or is dropped (a
// second finger, a mouse event SDL made up from a touch, another mouse button).
std::optional<PointerEvent> pointerEventFrom(const SDL_Event& e, PointerTranslator& pointer, SDL_Window* window,
                                             SDL_Renderer* renderer);

} // namespace ld
