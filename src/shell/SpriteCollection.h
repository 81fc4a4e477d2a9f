// SpriteCollection: a small list of sprites that scene data fills and searches by
// position or by name.
#pragma once

#include "core/Behaviour.h"
#include "core/Resources.h"

#include <memory>
#include <string>
#include <vector>

namespace ld {

class SpriteCollection : public Behaviour {
    LD_COMPONENT(SpriteCollection)
public:
    std::vector<std::shared_ptr<Sprite>> sprites;

    // The sprite at index; null when index is below 0 or not below the count.
    std::shared_ptr<Sprite> GetSprite(int index) const;
    // The first sprite named spriteName (the name is written to the debug log first);
    // null when none matches.
    std::shared_ptr<Sprite> GetSprite(const std::string& spriteName) const;
};

} // namespace ld
