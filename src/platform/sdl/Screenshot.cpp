/*
 * Turns a surface or the renderer's current output into a PNG on disk. Both entry points first
 * obtain an ARGB8888 surface of their own, by conversion or by reading pixels back. Its alpha is
 * then forced to full, it is encoded into a byte vector through a small in-memory SDL_RWops, and
 * the finished bytes go to the file writer. The target path is not touched until encoding has
 * succeeded.
 */
#include "platform/sdl/Screenshot.h"

#include "core/Log.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ld {

namespace {
struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

std::vector<std::uint8_t>& bytesOf(SDL_RWops* rw) {
    return *static_cast<std::vector<std::uint8_t>*>(rw->hidden.unknown.data1);
}

// The PNG is encoded into memory first: the encoder's own file writing does
// not report a short write, and on a full disk it left a truncated image
// behind while saying it had succeeded.
std::int64_t memorySize(SDL_RWops* rw) { return static_cast<std::int64_t>(bytesOf(rw).size()); }
// The position is a plain integer stored in the data2 pointer, never an address to follow. With
// 100 bytes held, RW_SEEK_END and -10 give 90. Seeking past the end is accepted; the next write
// fills the gap with zeros.
std::int64_t memorySeek(SDL_RWops* rw, std::int64_t offset, int whence) {
    auto& pos = rw->hidden.unknown.data2;
    const auto size = static_cast<std::int64_t>(bytesOf(rw).size());
    std::int64_t at = offset;
    if (whence == RW_SEEK_CUR) at += reinterpret_cast<std::intptr_t>(pos);
    else if (whence == RW_SEEK_END) at += size;
    if (at < 0) return SDL_SetError("seek before the start");
    pos = reinterpret_cast<void*>(static_cast<std::intptr_t>(at));
    return at;
}
std::size_t memoryRead(SDL_RWops*, void*, std::size_t, std::size_t) { return 0; }
std::size_t memoryWrite(SDL_RWops* rw, const void* data, std::size_t size, std::size_t count) {
    auto& bytes = bytesOf(rw);
    auto& pos = rw->hidden.unknown.data2;
    const auto at = static_cast<std::size_t>(reinterpret_cast<std::intptr_t>(pos));
    const std::size_t n = size * count;
    // Grows only by what reaches past the end: 25 bytes written at 90 of 100 overwrite ten and
    // leave 115. Bytes after a write in the middle stay.
    if (bytes.size() < at + n) bytes.resize(at + n);
    std::memcpy(bytes.data() + at, data, n);
    pos = reinterpret_cast<void*>(static_cast<std::intptr_t>(at + n));
    return count;
}
// Frees only the SDL_RWops; the vector belongs to encodePng's caller and must outlive it.
int memoryClose(SDL_RWops* rw) {
    SDL_FreeRW(rw);
    return 0;
}

bool encodePng(SDL_Surface& surface, std::vector<std::uint8_t>& bytes) {
    SDL_RWops* rw = SDL_AllocRW();
    if (!rw) return false;
    rw->type = SDL_RWOPS_UNKNOWN;
    rw->size = memorySize;
    rw->seek = memorySeek;
    rw->read = memoryRead;
    rw->write = memoryWrite;
    rw->close = memoryClose;
    rw->hidden.unknown.data1 = &bytes;
    rw->hidden.unknown.data2 = nullptr;
    // The 1 has SDL_image close rw whether or not encoding works, so it must not be freed here
    // again.
    return IMG_SavePNG_RW(&surface, rw, 1) == 0;
}

// write() may take fewer bytes than asked, so it goes on from `done`; a call interrupted by a
// signal is simply repeated.
bool writeAll(int fd, const std::vector<std::uint8_t>& bytes) {
    for (std::size_t done = 0; done < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// A regular file is written beside its final name and renamed once it is
// complete and on disk, so a failed write leaves no partial image and keeps an
// older one. Anything else (a pipe, a device) is written in place.
bool writeFile(const std::string& path, const std::vector<std::uint8_t>& bytes, std::string& why) {
    struct stat st {};
    const bool inPlace = ::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode);
    // Same directory, hence the same file system, which rename() needs. mkstemp() replaces the X's
    // in place, so `temp` then holds the real name for the rename or unlink below.
    std::string temp = path + ".XXXXXX";
    const int fd = inPlace ? ::open(path.c_str(), O_WRONLY | O_CLOEXEC) : ::mkstemp(temp.data());
    if (fd < 0) {
        why = std::strerror(errno);
        return false;
    }
    // mkstemp() creates the file for its owner alone; this lets others read the image.
    if (!inPlace) ::fchmod(fd, 0644);
    bool ok = writeAll(fd, bytes) && (inPlace || ::fsync(fd) == 0);
    if (!ok) why = std::strerror(errno);
    // A delayed write error may surface only at close, so it counts as failure too, but an earlier
    // error's text is kept.
    if (::close(fd) != 0 && ok) {
        ok = false;
        why = std::strerror(errno);
    }
    if (!inPlace && ok && ::rename(temp.c_str(), path.c_str()) != 0) {
        ok = false;
        why = std::strerror(errno);
    }
    if (!inPlace && !ok) ::unlink(temp.c_str());
    return ok;
}

// Changes the alpha of `argb` in place, so callers pass a surface of their own.
bool writeOpaque(SDL_Surface& argb, const std::string& path) {
    for (int y = 0; y < argb.h; ++y) {
        // Rows are stepped by pitch, in bytes, since a row may be padded beyond w * 4.
        auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(argb.pixels) + y * argb.pitch);
        for (int x = 0; x < argb.w; ++x) row[x] |= 0xFF000000u;
    }
    std::vector<std::uint8_t> png;
    if (!encodePng(argb, png)) {
        debugLog("screenshot: cannot encode " + path + ": " + IMG_GetError());
        return false;
    }
    std::string why;
    if (!writeFile(path, png, why)) {
        debugLog("screenshot: cannot write " + path + ": " + why);
        return false;
    }
    return true;
}
} // namespace

bool saveFramePng(const SDL_Surface& frame, const std::string& path) {
    SurfacePtr copy(SDL_ConvertSurfaceFormat(const_cast<SDL_Surface*>(&frame), SDL_PIXELFORMAT_ARGB8888, 0));
    return copy && writeOpaque(*copy, path);
}

bool saveRendererPng(SDL_Renderer* renderer, const std::string& path) {
    int w = 0, h = 0;
    if (!renderer || SDL_GetRendererOutputSize(renderer, &w, &h) != 0 || w <= 0 || h <= 0) return false;
    SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888));
    if (!s) return false;
    if (SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, s->pixels, s->pitch) != 0) {
        debugLog(std::string("screenshot: cannot read the frame back: ") + SDL_GetError());
        return false;
    }
    return writeOpaque(*s, path);
}

} // namespace ld
