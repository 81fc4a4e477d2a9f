// The drawing seam: the engine turns the scene into quads and text boxes in screen
// pixels and hands them to a device (the SDL renderer, onto a window or an offscreen
// surface). Screen pixels here have the origin at the top-left and y down, as windows do.
#pragma once

#include "core/Math.h"
#include "core/Resources.h"

#include <string>

namespace ld {

struct DrawQuad {
    const Sprite* sprite = nullptr; // null: a solid rectangle in `color`
    // The image's bottom-left, bottom-right, top-right and top-left corners on screen;
    // a mirrored or flipped object simply has them in another order.
    Vec2 corners[4];
    Color color = Color::white();
    // The part of the window where the quad can show, whole pixels, right and bottom
    // edges excluded (x1 <= x0: all of the window). Beyond it an opaque picture drawn later
    // in the frame hides it: a device need not draw there, nor have that part of its image.
    struct Area {
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        bool all() const { return x1 <= x0 || y1 <= y0; }
    };
    Area shows;
};

struct DrawText {
    enum class Align { left, center, right };
    std::string text;  // UTF-8
    float pixelSize = 32;
    Color color = Color::white();
    Vec2 topLeft;      // the text box on screen
    Vec2 size;
    Align align = Align::center;
    bool wrap = true;
};

class RenderDevice {
public:
    virtual ~RenderDevice() = default;
    virtual void beginFrame(int width, int height, Color clear) = 0;
    virtual void drawQuad(const DrawQuad& q) = 0;
    virtual void drawText(const DrawText& t) = 0;
    virtual void endFrame() = 0;

    // Window pixels per world unit of the view being drawn (0: unknown). A device that
    // keeps images may keep them at the size they are drawn at this scale.
    virtual void setArtScale(float pixelsPerUnit) { (void)pixelsPerUnit; }
    // Art the next scene will draw: keeps the sprite's image ready without drawing it,
    // making it now when `make` is true. Returns whether it is ready.
    virtual bool prepare(const Sprite& sprite, bool make) {
        (void)sprite;
        (void)make;
        return true;
    }
    // Another scene is on its way (a loading screen is about to cover this one): from
    // now on, what the frames no longer show may go before the next scene's images are
    // made, so the two scenes' art is not held at once.
    virtual void nextSceneExpected() {}
    // Art the scene now showing will draw soon: made a part at a time, spending about
    // `seconds` now, so that no frame waits for a large picture. Returns whether it is
    // ready. A picture drawn before it is ready is finished there and then.
    virtual bool prepareInSteps(const Sprite& sprite, double seconds) {
        (void)seconds;
        return prepare(sprite, true);
    }
    // Art the scene now showing may not draw for a while: a device that keeps images may
    // give it back, unless it was drawn in the last frames. It is made again if wanted.
    virtual void giveBack(const Sprite& sprite) { (void)sprite; }
    // Called before drawing the first frame of a new scene: once that frame ends, the
    // images neither drawn in it nor prepared for it since the last scene began may go.
    virtual void beginScene() {}
};

} // namespace ld
