// Fuzz target for the pictures that arrive as bytes (the more-games icons): the header
// reader never reads outside the bytes and gives a usable size or nothing; what it
// accepts then goes to the image decoder the render device uses, which must end, and
// when it makes a picture, one of the size the layout was given. Built by scripts/fuzz.
#include "core/EncodedImage.h"

#include <SDL.h>
#include <SDL_image.h>
#include <zlib.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

void check(bool ok) {
    if (!ok) std::abort();
}

// A server can send any PNG it likes, checksums and all; a mutated one would almost
// always stop at its first checksum. Setting them right lets the fuzzer reach what
// the decoder does past them. The header reader sees the same bytes.
void fixPngChecksums(std::vector<std::uint8_t>& d) {
    if (d.size() < 8 || d[0] != 0x89 || d[1] != 'P' || d[2] != 'N' || d[3] != 'G') return;
    for (std::size_t i = 8; d.size() - i >= 12;) {
        const std::size_t length = (std::size_t{d[i]} << 24) | (std::size_t{d[i + 1]} << 16) |
                                   (std::size_t{d[i + 2]} << 8) | d[i + 3];
        if (length > d.size() - i - 12) return;
        const uLong crc = crc32(crc32(0, nullptr, 0), d.data() + i + 4, static_cast<uInt>(length + 4));
        for (int k = 0; k < 4; ++k) d[i + 8 + length + k] = static_cast<std::uint8_t>(crc >> (24 - 8 * k));
        i += length + 12;
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace ld;
    // A copy of exactly `size` bytes, so that a read past them is caught.
    std::vector<std::uint8_t> copy(data, data + size);
    fixPngChecksums(copy);
    auto bytes = std::make_shared<const std::vector<std::uint8_t>>(std::move(copy));
    const auto sprite = spriteFromEncodedImage("icon", bytes);
    int w = -1, h = -1;
    const bool known = encodedImageSize(bytes->data(), bytes->size(), w, h);
    check(known == (sprite->width > 0));
    if (!known) {
        check(sprite->width == 0 && sprite->height == 0);
        return 0;
    }
    check(w >= 1 && w <= 4096 && h >= 1 && h <= 4096 && sprite->width == w && sprite->height == h);

    SDL_RWops* rw = SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size()));
    if (SDL_Surface* surface = rw ? IMG_Load_RW(rw, 1) : nullptr) {
        check(surface->w == w && surface->h == h);
        SDL_FreeSurface(surface);
    }
    return 0;
}
