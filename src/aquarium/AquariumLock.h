// The aquarium's lock while one of its modal panels is open. The panels pause the game
// (time scale 0), but the aquarium's items answer the finger every frame, so they are
// switched off as well:
//   opening: with items placed under "AquariumObjects", every placed item stops moving;
//            with none placed, the shelf ("Scroll View") is switched off instead; in a
//            scene without "AquariumObjects", nothing happens;
//   closing: the placed items and the shelf are switched on again.
// The shelf calls these when it hears that a panel opened or closed.
#pragma once

namespace ld {

void applyAquariumLock();
void releaseAquariumLock();

} // namespace ld
