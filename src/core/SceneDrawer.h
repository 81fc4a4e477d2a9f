// The world half of drawing a frame: clears to the main camera's background, draws the
// sprites, sprite-mesh skins and particles of every active live object through the
// main camera, then the UI canvases on top.
//
// Projection: the orthographic main camera shows orthographicSize world units above and
// below its x, y; the view is as wide as the screen's aspect ratio allows. World points
// become window pixels (origin top-left, y down) of the engine's screen size.
//
// Order: larger world z first (farther), then lower sortingOrder, then tree order;
// a later quad covers an earlier one. Particles take their system's sortingOrder.
// Sprites and particles with a sortingOrder of kAboveCanvases or more are drawn after
// the canvases, in the same order among themselves: a found object flying into the
// status bar stays in sight.
// Skipped: fully transparent colours, quads wholly outside the window, and objects
// nearer than the camera's near clip plane or beyond its far one.
#pragma once

#include <optional>

namespace ld {

class Engine;
class GameObject;
class RenderDevice;
struct ScreenRect; // core/UI.h

inline constexpr int kAboveCanvases = 1000;

// Draws one whole frame (beginFrame ... endFrame) of the engine's scene on the device.
// Around it, the art of the scene expected next is made ready (ArtPreloader.h).
void drawScene(Engine& engine, RenderDevice& device);

// Makes the images of the active scene ready now, at the scale its main camera draws
// them: for a program's first scene, which has no scene before it to load them.
void prepareActiveScene(Engine& engine, RenderDevice& device);

// The window-pixel box around the quads drawScene draws for the object's own sprites
// and sprite-mesh skins (not its children's, not its particles), kept also where it
// lies outside the window. Empty when the object draws none of them: no sprite, fully
// transparent, outside the camera's depth range, inactive or below an inactive object,
// or no main camera.
std::optional<ScreenRect> drawnRect(const Engine& engine, const GameObject& obj);

} // namespace ld
