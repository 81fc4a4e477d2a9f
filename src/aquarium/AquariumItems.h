// What the aquarium's behaviours share about shelf entries and placed items.
//
// A shelf entry is named by its item name; the copy of it that stands in the aquarium is
// named item name + "_drag" while it is being pulled out of the shelf and item name +
// "_item" once it is placed. Item names therefore never contain "_drag" or "_item"
// themselves. Whether an entry is free is shown twice: its button is interactable and its
// trigger area is enabled (the area is what a finger picks it up by).
#pragma once

#include "core/Math.h"

#include <optional>
#include <string>
#include <string_view>

namespace ld {

class GameObject;
class TriggerArea;

inline constexpr std::string_view kDragSuffix = "_drag";
inline constexpr std::string_view kPlacedSuffix = "_item";

// Farther than this from the aquarium's centre (world units) a stored position is taken
// for damaged data rather than for a place the child chose.
inline constexpr float kFarthestPlacement = 100.0f;

bool endsWith(std::string_view text, std::string_view suffix);
bool contains(std::string_view text, std::string_view piece);
// name with a trailing "_drag" turned into "_item"; any other name unchanged.
std::string placedNameOf(std::string_view dragName);

// The first trigger area of the object, or null.
TriggerArea* areaOf(GameObject& obj);
// Makes an entry pressable and draggable again (free = true) or not.
void setEntryFree(GameObject& entry, bool free);

// The pointer's position in the world (x, y), or nothing without a main camera.
std::optional<Vec2> pointerWorldPoint();

// Where the placed copy of `itemName` stood when the aquarium was last left: its stored
// position text read back. Nothing when the item is not placed. A text that does not hold
// three finite numbers there, or a place farther than kFarthestPlacement from the centre,
// also counts as not placed and writes one debug log line naming the key and the text.
std::optional<Vec3> storedPlacement(std::string_view itemName);

} // namespace ld
