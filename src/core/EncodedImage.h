// Images that arrive as bytes (a downloaded icon) rather than as files. The sprite keeps
// the bytes and the render device decodes them on the first draw, as it does with files;
// only the size is read here, from the header, so that layout works before any drawing.
// The bytes come from outside: every read is bounds-checked, and bytes that are not a
// PNG or JPEG give a sprite of size 0 that draws nothing.
#pragma once

#include "core/Resources.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace ld {

// The width and height in the header of PNG or JPEG bytes; false for anything else,
// a header cut short, a PNG whose chunks do not all fit in the bytes, a size of 0, or a
// side over 4096 pixels.
bool encodedImageSize(const std::uint8_t* data, std::size_t size, int& width, int& height);

// A sprite drawn from PNG or JPEG bytes; null bytes count as none.
std::shared_ptr<Sprite> spriteFromEncodedImage(std::string name, std::shared_ptr<const std::vector<std::uint8_t>> bytes,
                                               float pixelsPerUnit = 100);

} // namespace ld
