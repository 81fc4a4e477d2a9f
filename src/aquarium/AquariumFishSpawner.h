// AquariumFishSpawner: brings the fish that the child has discovered in the levels into
// the aquarium. Placed several times in the scene:
//
// - static (isStatic): its children are fish standing at fixed places; at creation each
//   fish numbered in staticItems that is not yet discovered is hidden. Discovered ones,
//   and fish of other numbers, stay as the scene placed them.
// - moving: sends the discovered fish of its number range [startIndexInclusive,
//   endIndexExclusive) across the aquarium one at a time. While no fish of it is on its
//   way (it has no child) it tries one number a frame, in a ring over the range, and sends
//   that fish if it is discovered, is not a static one and has a template. The fish starts
//   at the spawner and swims to the mirror point on the other side (ten units lower for a
//   fish that crosses), mirrored when the spawner stands right of the centre, and removes
//   itself there; then the ring goes on from the next number.
//
// Fish in the aquarium talk when touched, as in the levels, but count nothing.
#pragma once

#include "core/Behaviour.h"
#include "core/GameObject.h"

#include <vector>

namespace ld {

class AquariumFishSpawner : public Behaviour {
    LD_COMPONENT(AquariumFishSpawner)
public:
    bool isStatic = false;
    bool movementFlag = false; // not read here
    float speedConst = 1;      // handed to each fish sent out, world units a second
    int startIndexInclusive = 0;
    int endIndexExclusive = 0;
    int currentIndex = 0;   // the fish number to try next
    Ref<GameObject> infoBG; // handed to each fish sent out
    std::vector<int> staticItems{6, 8, 10, 18, 19, 27, 30, 35};

    void awake() override;
    void update() override;

private:
    bool isStaticNumber(int n) const;
    void hideUndiscovered();
    void sendOut(const GameObject& tmpl);
};

} // namespace ld
