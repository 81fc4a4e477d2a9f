// The fish templates "Fish/fish" + N of the roster, and the same fish built straight
// into a scene as a placed (static) fish.
//
// A fish object: its body sprite and touch area (tag "BigFish", or "StaticItem" when
// placed) and its FishItem on the object itself; child 0 a small shine, child 1 the
// marker shown while the fish is undiscovered, child 2 the tail joint whose child 0 is
// the waving tail.
#pragma once

namespace ld {

class GameObject;
class Resources;
class Scene;

// How much larger than their art the fish swim, so a small child can hit them.
inline constexpr float kFishScale = 1.6f;

void registerFishTemplates(Resources& resources);
// Fills root (named "Fish" + N) as fish N.
void buildFish(GameObject& root, int number, bool placed);
// A placed fish under parent, at a local position.
GameObject* placeFish(Scene& s, GameObject& parent, int number, float x, float y, bool faceLeft);
// Fish N's body sprite on fish, and its tail joint with the waving tail as a new child.
void addFishBodyAndTail(GameObject& fish, int number);

} // namespace ld
