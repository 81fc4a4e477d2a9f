#include "platform/sdl/PngRows.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>

namespace ld {

// libpng reports errors by longjmp; every function below that can get one sets its jump
// point in a frame of plain data only, and libpng's own frames are all that is skipped.
struct PngRows::State {
    std::FILE* file = nullptr;
    png_structp png = nullptr;
    png_infop info = nullptr;
    int w = 0, h = 0;
    bool ok = false;
};

namespace {

void quiet(png_structp, png_const_charp) {}

bool openPng(PngRows::State& s) { // NOLINT: setjmp
    s.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, quiet);
    if (!s.png) return false;
    s.info = png_create_info_struct(s.png);
    if (!s.info) return false;
    if (setjmp(png_jmpbuf(s.png))) return false;
    png_init_io(s.png, s.file);
    png_read_info(s.png, s.info);
    if (png_get_interlace_type(s.png, s.info) != PNG_INTERLACE_NONE) return false;
    const png_byte type = png_get_color_type(s.png, s.info);
    png_set_expand(s.png); // palettes and grey to 8 bits, tRNS to alpha
    png_set_strip_16(s.png);
    if (type == PNG_COLOR_TYPE_GRAY || type == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(s.png);
    png_set_filler(s.png, 0xFF, PNG_FILLER_AFTER); // alpha where there is none
    png_set_bgr(s.png);                            // B, G, R, A in memory: ARGB8888 on a little-endian machine
    png_read_update_info(s.png, s.info);
    if (png_get_rowbytes(s.png, s.info) != static_cast<size_t>(png_get_image_width(s.png, s.info)) * 4) return false;
    s.w = static_cast<int>(png_get_image_width(s.png, s.info));
    s.h = static_cast<int>(png_get_image_height(s.png, s.info));
    return s.w > 0 && s.h > 0;
}

bool readRow(PngRows::State& s, std::uint32_t* row) {
    if (setjmp(png_jmpbuf(s.png))) return false;
    png_read_row(s.png, reinterpret_cast<png_bytep>(row), nullptr);
    return true;
}

bool littleEndian() {
    const std::uint32_t one = 1;
    return *reinterpret_cast<const unsigned char*>(&one) == 1;
}

} // namespace

PngRows::PngRows(const std::string& file) : s_(std::make_unique<State>()) {
    if (!littleEndian()) return;
    s_->file = std::fopen(file.c_str(), "rb");
    if (!s_->file) return;
    unsigned char sig[8] = {};
    if (std::fread(sig, 1, 8, s_->file) != 8 || png_sig_cmp(sig, 0, 8) != 0) return;
    std::rewind(s_->file);
    s_->ok = openPng(*s_);
}

PngRows::~PngRows() {
    if (s_->png) png_destroy_read_struct(&s_->png, s_->info ? &s_->info : nullptr, nullptr);
    if (s_->file) std::fclose(s_->file);
}

bool PngRows::ok() const { return s_->ok; }
int PngRows::width() const { return s_->w; }
int PngRows::height() const { return s_->h; }

bool PngRows::next(std::uint32_t* row) {
    if (!s_->ok) return false;
    s_->ok = readRow(*s_, row);
    return s_->ok;
}

} // namespace ld
