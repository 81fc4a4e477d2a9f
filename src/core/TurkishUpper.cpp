/*
 * Upper-cases UTF-8 one code point at a time from two tables. Expansions, where one letter becomes
 * several, are tried first, then runs of letters that share one offset. turkishUpper settles the
 * two small i letters itself and sends the rest down the same path.
 */
#include "core/TurkishUpper.h"

#include "core/UpperCaseTable.h"
#include "core/Utf8.h"

#include <algorithm>

namespace ld {

namespace {

constexpr char32_t kDotlessSmallI = 0x0131;
constexpr char32_t kCapitalIWithDot = 0x0130;

const upper_case::Expansion* expansionOf(char32_t cp) {
    const auto* begin = upper_case::kExpansions;
    const auto* end = begin + upper_case::kExpansionCount;
    // The binary search needs kExpansions sorted by `from`.
    const auto* it = std::lower_bound(begin, end, cp, [](const auto& e, char32_t c) { return e.from < c; });
    return it != end && it->from == cp ? it : nullptr;
}

char32_t singleUpper(char32_t cp) {
    const auto* begin = upper_case::kRuns;
    const auto* end = begin + upper_case::kRunCount;
    // The last run that starts at or before cp is the only one that may hold it.
    const auto* it = std::upper_bound(begin, end, cp, [](char32_t c, const auto& r) { return c < r.first; });
    if (it == begin) return cp;
    --it;
    // A run holds only every stride-th code point: with first 10 and stride 2, 12 is in it and 13
    // comes back unchanged.
    if (cp > it->last || (cp - it->first) % static_cast<char32_t>(it->stride) != 0) return cp;
    return static_cast<char32_t>(static_cast<long>(cp) + it->delta);
}

} // namespace

void appendUpper(std::string& out, char32_t cp) {
    if (const auto* e = expansionOf(cp)) {
        for (char32_t c : e->to)
            if (c) utf8::append(out, c);
        return;
    }
    utf8::append(out, singleUpper(cp));
}

std::string unicodeUpper(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) appendUpper(out, utf8::next(text, i));
    return out;
}

std::string turkishUpper(std::string_view text) {
    std::string out;
    // Half as much again, since each one-byte "i" grows to a two-byte capital.
    out.reserve(text.size() + text.size() / 2);
    for (std::size_t i = 0; i < text.size();) {
        const char32_t cp = utf8::next(text, i);
        if (cp == kDotlessSmallI)
            out += 'I';
        else if (cp == U'i')
            utf8::append(out, kCapitalIWithDot);
        else
            appendUpper(out, cp);
    }
    return out;
}

} // namespace ld
