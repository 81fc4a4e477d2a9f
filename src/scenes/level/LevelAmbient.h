// What only makes a level's sea feel alive: the schools of small fish and their
// controller, the starfish and the oysters on the floor, and the balloon fish's puff
// (on the placed fish "Fish30", where the level has one).
//
//   FishGroupController   FishGroupController; the schools "Group" + N hang under it
//     (template FishGroup: FishGroupItem and its touch area; Fish (child 0) the fish,
//      each with its animator; Startle (child 1) shown once tapped)
//   Starfish              StarN: sprite, animator ("swim", "stop"), StarFishController
//   Oysters               OysterN: animator ("swim", "stop"), OysterController;
//                         Shell (child 0), Hinge (child 1) with the Lid, Bubbles (child 2)
#pragma once

#include "scenes/LevelBuilder.h"

namespace ld {
void addAmbient(LevelParts& parts);
// Gives a placed balloon fish its puffed look, the animation that shows it and its
// controller.
void addBalloonPuff(GameObject& fish);
} // namespace ld
