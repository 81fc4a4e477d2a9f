// Fuzz target for the unescaping of the more-games list's text: whatever the bytes, it
// ends, stays within the input's length, leaves text without a backslash as it is, and
// keeps well-formed UTF-8 well-formed. Built by scripts/fuzz.
#include "core/TurkishUpper.h"
#include "moregames/RegexUnescape.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

void check(bool ok) {
    if (!ok) std::abort();
}

// Well-formed UTF-8: no stray, overlong, surrogate or out-of-range sequences.
bool wellFormed(std::string_view s) {
    for (std::size_t i = 0; i < s.size();) {
        const auto b = static_cast<unsigned char>(s[i]);
        std::size_t n;
        char32_t cp, least;
        if (b < 0x80)
            n = 0, cp = b, least = 0;
        else if (b >= 0xC0 && b < 0xE0)
            n = 1, cp = b & 0x1F, least = 0x80;
        else if (b >= 0xE0 && b < 0xF0)
            n = 2, cp = b & 0x0F, least = 0x800;
        else if (b >= 0xF0 && b < 0xF8)
            n = 3, cp = b & 0x07, least = 0x10000;
        else
            return false;
        if (s.size() - i <= n) return false;
        for (std::size_t k = 1; k <= n; ++k) {
            const auto c = static_cast<unsigned char>(s[i + k]);
            if ((c & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (c & 0x3F);
        }
        if (cp < least || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        i += n + 1;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view in(reinterpret_cast<const char*>(data), size);
    const std::string out = ld::regexUnescape(in);
    check(out.size() <= in.size());
    if (in.find('\\') == std::string_view::npos) check(out == in);
    if (wellFormed(in)) check(wellFormed(out));
    // The titles made from such text are upper-cased next: always well-formed.
    check(wellFormed(ld::turkishUpper(out)));
    return 0;
}
