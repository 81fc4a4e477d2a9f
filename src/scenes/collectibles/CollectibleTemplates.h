// The templates of what a level's collectibles are made from: the 24 hidden objects
// "HiddenObjects/hidden_" + N, the sparkle trail "ParticleMove/ParticleMove_Hidden" of
// a found object, and the coin "Golds/Gold" with its burst and its flying particle.
#pragma once

namespace ld {
class Resources;
void registerCollectibleTemplates(Resources& resources);
} // namespace ld
