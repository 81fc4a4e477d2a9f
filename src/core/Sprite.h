// Sprite renderers and the sprite-mesh skin of body parts.
// Drawing order: by world z (larger z is farther, drawn first), then by sortingOrder,
// then tree order. A negative x scale mirrors the image.
#pragma once

#include "core/Component.h"
#include "core/Math.h"
#include "core/Resources.h"
#include "core/Tintable.h"

#include <memory>

namespace ld {

// World-space axis-aligned box.
struct Bounds {
    Vec3 center{};
    Vec3 size{};
    Vec3 min() const { return center - size * 0.5f; }
    Vec3 max() const { return center + size * 0.5f; }
};

class SpriteRenderer : public Component, public Tintable {
    LD_COMPONENT(SpriteRenderer)
public:
    Color tint() const override { return color; }
    void setTint(Color c) override { color = c; }
    std::shared_ptr<Sprite> sprite;
    Color color = Color::white();
    int sortingOrder = 0;
    // Loaded ahead with its scene only where the scene's first view shows it; elsewhere it
    // is made when the scene asks for it (ArtPreloader::want) or first draws it. For large
    // pictures a scene reaches late, if at all (a cave's room).
    bool loadAhead = true;
    // World box around the drawn sprite (rotation and scale applied); empty without a sprite.
    Bounds bounds() const;
};

// One body part's mesh; swapping the mesh of a skin changes that part's look.
struct SpriteMesh {
    std::shared_ptr<Sprite> sprite;
    Vec2 offset{}; // where the part's pivot sits, local units
};

class SpriteMeshSkin : public Component, public Tintable {
    LD_COMPONENT(SpriteMeshSkin)
public:
    Color tint() const override { return color; }
    void setTint(Color c) override { color = c; }
    std::shared_ptr<SpriteMesh> mesh;
    Color color = Color::white();
    int sortingOrder = 0;
    Bounds bounds() const;
};

// World box of a rectangle of `size` world units centred at `pivot` on the object.
Bounds transformedBounds(const class GameObject& obj, Vec2 size, Vec2 pivot, Vec2 offset = {});

} // namespace ld
