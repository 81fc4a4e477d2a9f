// Fuzz target for the pictures that arrive as bytes (the more-games icons): the header
// reader never reads outside the bytes and gives a usable size or nothing; what it
// accepts then goes to the image decoder the render device uses, which must end, and
// when it makes a picture, one of the size the layout was given. Built by scripts/fuzz.
#include "core/EncodedImage.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

void check(bool ok) {
    if (!ok) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace ld;
    // A copy of exactly `size` bytes, so that a read past them is caught.
    auto bytes = std::make_shared<const std::vector<std::uint8_t>>(data, data + size);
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
