/*
 * Turns the diver's art layout into sprite meshes, hanging the girl's set on a separate object
 * that refers back to the diver.
 */
#include "scenes/DiverLook.h"

#include "core/Resources.h"
#include "core/Scene.h"
#include "core/Sprite.h"
#include "shell/SpriteMeshCollection.h"

namespace ld {

std::shared_ptr<SpriteMesh> diverPartMesh(const DiverPartArt& p, const std::string& character) {
    auto mesh = std::make_shared<SpriteMesh>();
    mesh->sprite = loadSprite("Diver/" + character + "_" + p.part);
    // Runs from joint to centre: centre x 0.3 and joint x 0.1 give 0.2.
    mesh->offset = {p.centre.x - p.joint.x, p.centre.y - p.joint.y};
    return mesh;
}

GameObject* addGirlLook(Scene& s, GameObject& diver) {
    GameObject* o = s.createObject("SpriteMeshCollection");
    auto* looks = o->addComponent<SpriteMeshCollection>();
    looks->player = Ref<GameObject>(&diver);
    std::shared_ptr<SpriteMesh>* byChild[] = {nullptr,           &looks->govde,   &looks->kafa,      &looks->sag_kol,
                                              &looks->sol_kol,   &looks->sag_bacak, &looks->sol_bacak};
    // A child number outside 1 to 6 is skipped, since slot 0 holds null; a repeated one keeps the
    // last mesh.
    for (const DiverPartArt& p : diverArt().parts)
        if (p.child >= 1 && p.child <= 6) *byChild[p.child] = diverPartMesh(p, "girl");
    return o;
}

} // namespace ld
