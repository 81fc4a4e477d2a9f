// Position text: how a placed aquarium item's world position is stored,
// x + "," + y + "," + z. Numbers use "." whatever the process locale is.
#pragma once

#include "core/Math.h"

#include <optional>
#include <string>
#include <string_view>

namespace ld {

// The general form of a 32-bit float with at most 7 significant digits and no
// trailing zeros: 1 -> "1", -2.5 -> "-2.5", 0.00001 -> "1E-05",
// 123456789 -> "1.234568E+08". Exponent form is used when the decimal exponent
// is -5 or below, or 7 and above. Negative zero is written "0"; NaN and
// infinities as "NaN", "Infinity" and "-Infinity".
std::string floatText(float value);

// x + "," + y + "," + z.
std::string positionText(Vec3 position);

// One number as written by floatText (also accepts a leading "+", lower-case "e"
// and ASCII blanks around it). Only finite values are accepted.
std::optional<float> parseFloatText(std::string_view text);

// Splits at commas and reads the first three pieces; anything that does not
// hold three finite numbers there is nullopt, which callers treat as "not placed".
std::optional<Vec3> parsePositionText(std::string_view text);

} // namespace ld
