#include "platform/Platform.h"

#include <cstdlib>

namespace ld {

std::string defaultDataFolder() {
#ifdef __EMSCRIPTEN__
    // The page mounts the tab's lasting storage (IndexedDB) here before the game starts.
    return "/data";
#endif
    if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) return std::string(x) + "/littlediver";
    if (const char* h = std::getenv("HOME"); h && *h) return std::string(h) + "/.local/share/littlediver";
    return "littlediver-data";
}

} // namespace ld
