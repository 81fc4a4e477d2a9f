#include "core/EncodedImage.h"

namespace ld {

namespace {

// Larger images are refused: a small compressed file can claim a picture that would
// take gigabytes once decoded. Icons and pictures of this game are far below it.
constexpr int kMaxSide = 4096;

std::uint32_t be32(const std::uint8_t* p) {
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}
std::uint32_t be16(const std::uint8_t* p) { return (std::uint32_t{p[0]} << 8) | p[1]; }

bool accept(std::uint32_t w, std::uint32_t h, int& width, int& height) {
    if (w == 0 || h == 0 || w > kMaxSide || h > kMaxSide) return false;
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

// The signature, then the IHDR chunk first of all: length, type, width, height. Every
// chunk must lie inside the bytes up to IEND: the decoder would otherwise trust a
// chunk's length and spend a long while checksumming data that is not there.
bool pngSize(const std::uint8_t* d, std::size_t n, int& width, int& height) {
    static constexpr std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    if (n < 24) return false;
    for (int i = 0; i < 8; ++i)
        if (d[i] != kSignature[i]) return false;
    if (d[12] != 'I' || d[13] != 'H' || d[14] != 'D' || d[15] != 'R') return false;
    for (std::size_t i = 8;;) {
        if (n - i < 12) return false; // length, type and checksum at least
        const std::size_t length = be32(d + i);
        if (length > n - i - 12) return false;
        if (d[i + 4] == 'I' && d[i + 5] == 'E' && d[i + 6] == 'N' && d[i + 7] == 'D') break;
        i += length + 12;
    }
    return accept(be32(d + 16), be32(d + 20), width, height);
}

// Walks the marker segments up to the first start-of-frame, which holds the size.
bool jpegSize(const std::uint8_t* d, std::size_t n, int& width, int& height) {
    if (n < 4 || d[0] != 0xFF || d[1] != 0xD8) return false;
    std::size_t i = 2;
    while (i < n) {
        if (d[i] != 0xFF) return false;
        while (i < n && d[i] == 0xFF) ++i; // fill bytes
        if (i >= n) return false;
        const std::uint8_t marker = d[i++];
        if (marker == 0xD8 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) continue; // no length
        if (marker == 0xD9 || marker == 0xDA) return false; // end, or image data before any frame
        if (n - i < 2) return false;
        const std::size_t length = be16(d + i);
        if (length < 2 || n - i < length) return false;
        const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            if (length < 7) return false;
            // length, sample precision, height, width
            return accept(be16(d + i + 5), be16(d + i + 3), width, height);
        }
        i += length;
    }
    return false;
}

} // namespace

bool encodedImageSize(const std::uint8_t* data, std::size_t size, int& width, int& height) {
    if (!data) return false;
    return pngSize(data, size, width, height) || jpegSize(data, size, width, height);
}

std::shared_ptr<Sprite> spriteFromEncodedImage(std::string name, std::shared_ptr<const std::vector<std::uint8_t>> bytes,
                                               float pixelsPerUnit) {
    auto s = std::make_shared<Sprite>();
    s->name = std::move(name);
    s->pixelsPerUnit = pixelsPerUnit > 0 ? pixelsPerUnit : 100;
    if (!bytes) bytes = std::make_shared<const std::vector<std::uint8_t>>();
    int w = 0, h = 0;
    if (encodedImageSize(bytes->data(), bytes->size(), w, h)) {
        s->width = w;
        s->height = h;
    }
    s->encoded = std::move(bytes);
    return s;
}

} // namespace ld
