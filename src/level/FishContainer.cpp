/*
 * Resolves a container's child to the fish it holds, so callers need not tell a spawner from a
 * fish placed directly.
 */
#include "level/FishContainer.h"

#include "core/GameObject.h"
#include "core/Sprite.h"
#include "level/FishItem.h"

namespace ld {

FishItem* fishOfContainerChild(GameObject& child) {
    if (child.childCount() == 0) return nullptr;
    const bool drawn = child.getComponent<SpriteMeshSkin>() || child.getComponent<SpriteRenderer>();
    // A drawn child counts as the fish itself only when it has children.
    GameObject* fish = drawn ? &child : child.child(0);
    return fish ? fish->getComponent<FishItem>() : nullptr;
}

void forEachFishIn(GameObject& container, const std::function<void(FishItem&)>& fn) {
    // A copy of the children: a call may change the tree.
    auto children = container.children();
    for (auto& c : children)
        if (FishItem* f = fishOfContainerChild(*c)) fn(*f);
}

} // namespace ld
