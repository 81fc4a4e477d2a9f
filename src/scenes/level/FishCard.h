// The fish name card: the level's (and the aquarium's) `infoBG`, a card low in the middle
// of the screen with the touched fish's picture and its name.
#pragma once

namespace ld {

class GameObject;
class Scene;

// Builds the card, hidden, under the panel container; returns its object.
GameObject* buildFishNameCard(Scene& s, GameObject* container);

} // namespace ld
