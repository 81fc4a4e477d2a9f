// Anything drawn with a colour whose alpha can be faded (sprites, skins, UI graphics).
// Alpha tweens act on every Tintable of the object and its children.
#pragma once

#include "core/Math.h"

namespace ld {

class Tintable {
public:
    virtual ~Tintable() = default;
    virtual Color tint() const = 0;
    virtual void setTint(Color c) = 0;
    float alpha() const { return tint().a; }
    void setAlpha(float a) {
        Color c = tint();
        c.a = a;
        setTint(c);
    }
};

} // namespace ld
