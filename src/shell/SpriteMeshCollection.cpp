#include "shell/SpriteMeshCollection.h"

#include "core/Engine.h"
#include "progress/Keys.h"

namespace ld {

void SpriteMeshCollection::start() {
    if (prefs().getInt(std::string(keys::kGameCharacter)) != 1) return;
    GameObject* diver = player.get();
    if (!diver) return;
    const std::shared_ptr<SpriteMesh>* meshes[] = {&govde, &kafa, &sag_kol, &sol_kol, &sag_bacak, &sol_bacak};
    for (int c = 1; c <= 6; ++c) {
        GameObject* part = diver->child(c);
        auto* skin = part ? part->getComponent<SpriteMeshSkin>() : nullptr;
        // A mesh the scene left empty keeps the boy's part rather than drawing nothing.
        if (skin && *meshes[c - 1]) skin->mesh = *meshes[c - 1];
    }
}

} // namespace ld
