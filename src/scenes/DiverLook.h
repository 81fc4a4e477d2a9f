// The diver's looks: a body part's mesh for the boy or the girl, made from the art's
// layout, and the object that dresses a level's diver as the girl when she was chosen.
#pragma once

#include "scenes/ArtLayout.h"

#include <memory>
#include <string>

namespace ld {

class GameObject;
class Scene;
struct SpriteMesh;

// The mesh of one body part: the sprite "Diver/" + character + "_" + part, its pivot
// placed so the part turns about its joint. character is "boy" or "girl".
std::shared_ptr<SpriteMesh> diverPartMesh(const DiverPartArt& part, const std::string& character);
// A root object "SpriteMeshCollection" beside the diver, holding the girl's six meshes.
GameObject* addGirlLook(Scene& s, GameObject& diver);

} // namespace ld
