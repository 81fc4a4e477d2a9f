/*
 * Returns the first non-empty value among LC_ALL, LC_MESSAGES and LANG, else an empty string.
 */
#include "platform/Platform.h"

namespace ld {

std::string desktopLocale(const std::function<const char*(const char*)>& getenv) {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"})
        if (const char* v = getenv(name); v && *v) return v;
    return {};
}

} // namespace ld
