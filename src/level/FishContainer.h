// The fish of a level hang under the scene object "FishController": each of its children
// that has children holds one fish. A child with neither a sprite-mesh skin nor a sprite
// renderer is a spawner whose fish is its child 0; any other child is a fish placed in
// the scene. The discovery, level status and panel rules all walk the fish this way.
#pragma once

#include <functional>

namespace ld {

class GameObject;
class FishItem;

// The fish held by one child of the container, or null (no children, no FishItem).
FishItem* fishOfContainerChild(GameObject& child);
// Calls fn for the fish of every child of `container` in child order.
void forEachFishIn(GameObject& container, const std::function<void(FishItem&)>& fn);

} // namespace ld
