/*
 * Both lookups return shared ownership of a listed sprite; the name search runs from the front and
 * passes over empty entries, so an earlier duplicate wins.
 */
#include "shell/SpriteCollection.h"

#include "core/Log.h"

namespace ld {

std::shared_ptr<Sprite> SpriteCollection::GetSprite(int index) const {
    if (index < 0 || static_cast<size_t>(index) >= sprites.size()) return nullptr;
    return sprites[static_cast<size_t>(index)];
}

std::shared_ptr<Sprite> SpriteCollection::GetSprite(const std::string& spriteName) const {
    debugLog(spriteName);
    for (const auto& s : sprites)
        if (s && s->name == spriteName) return s;
    return nullptr;
}

} // namespace ld
