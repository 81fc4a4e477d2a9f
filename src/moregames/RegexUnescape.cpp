#include "moregames/RegexUnescape.h"

#include "core/Utf8.h"

#include <optional>

namespace ld {

namespace {

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool isAsciiAlnum(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// Exactly `digits` hex digits at text[at]; nothing when there are fewer.
std::optional<char32_t> hexAt(std::string_view text, std::size_t at, int digits) {
    if (at > text.size() || text.size() - at < static_cast<std::size_t>(digits)) return std::nullopt;
    char32_t v = 0;
    for (int k = 0; k < digits; ++k) {
        const int h = hexValue(text[at + static_cast<std::size_t>(k)]);
        if (h < 0) return std::nullopt;
        v = v * 16 + static_cast<char32_t>(h);
    }
    return v;
}

bool isHighSurrogate(char32_t u) { return u >= 0xD800 && u <= 0xDBFF; }
bool isLowSurrogate(char32_t u) { return u >= 0xDC00 && u <= 0xDFFF; }

struct Escape {
    std::size_t length = 0; // bytes taken from the text, the backslash included; 0: malformed
    char32_t cp = 0;
    bool verbatim = false; // copy the bytes after the backslash as they are (broken UTF-8)
};

// The escape whose backslash is at text[at].
Escape readEscape(std::string_view text, std::size_t at) {
    const std::size_t rest = text.size() - at; // the backslash included
    if (rest < 2) return {};
    const char c = text[at + 1];
    switch (c) {
    case 'a': return {2, 0x07};
    case 'b': return {2, 0x08};
    case 'e': return {2, 0x1B};
    case 'f': return {2, 0x0C};
    case 'n': return {2, 0x0A};
    case 'r': return {2, 0x0D};
    case 't': return {2, 0x09};
    case 'v': return {2, 0x0B};
    case 'x': {
        const auto v = hexAt(text, at + 2, 2);
        return v ? Escape{4, *v} : Escape{};
    }
    case 'u': {
        const auto unit = hexAt(text, at + 2, 4);
        if (!unit) return {};
        if (isHighSurrogate(*unit) && rest >= 12 && text[at + 6] == '\\' && text[at + 7] == 'u') {
            if (const auto low = hexAt(text, at + 8, 4); low && isLowSurrogate(*low))
                return {12, 0x10000 + ((*unit - 0xD800) << 10) + (*low - 0xDC00)};
        }
        if (isHighSurrogate(*unit) || isLowSurrogate(*unit)) return {6, utf8::kReplacement};
        return {6, *unit};
    }
    case 'c': {
        if (rest < 3) return {};
        char x = text[at + 2];
        if (x >= 'a' && x <= 'z') x = static_cast<char>(x - 'a' + 'A');
        if (x < '@' || x > '_') return {};
        return {3, static_cast<char32_t>(x - '@')};
    }
    default: break;
    }
    if (c >= '0' && c <= '7') {
        std::size_t n = 1;
        char32_t v = static_cast<char32_t>(c - '0');
        while (n < 3 && at + 1 + n < text.size() && text[at + 1 + n] >= '0' && text[at + 1 + n] <= '7') {
            v = v * 8 + static_cast<char32_t>(text[at + 1 + n] - '0');
            ++n;
        }
        return {1 + n, v & 0xFF};
    }
    if (isAsciiAlnum(c)) return {};
    // Anything else stands for itself and only the backslash goes; a character of several
    // bytes (or a stray byte of broken UTF-8) is copied as it is.
    if (static_cast<unsigned char>(c) < 0x80) return {2, static_cast<char32_t>(c)};
    std::size_t i = at + 1;
    utf8::next(text, i);
    return {i - at, 0, true};
}

} // namespace

std::string regexUnescape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const std::size_t slash = text.find('\\', i);
        if (slash == std::string_view::npos) {
            out.append(text.substr(i));
            break;
        }
        out.append(text.substr(i, slash - i));
        const Escape e = readEscape(text, slash);
        if (e.length == 0) {
            out += '\\'; // malformed: the backslash stays, and what follows is read as text
            i = slash + 1;
        } else if (e.verbatim) {
            out.append(text.substr(slash + 1, e.length - 1));
            i = slash + e.length;
        } else {
            utf8::append(out, e.cp);
            i = slash + e.length;
        }
    }
    return out;
}

} // namespace ld
