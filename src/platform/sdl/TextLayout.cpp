/*
 * Turns UTF-8 label text into measured lines made of single-font runs. layoutText decodes the
 * whole text once, cuts it at '\n' and hands each paragraph to wrapParagraph, which grows a line
 * in code points and asks LineBuilder how wide it would be. A finished line is split into runs and
 * encoded back to UTF-8. Fonts and widths come from the callbacks in TextLayoutRules. spellForFont
 * is a separate pass over the text, meant to run before layout.
 */
#include "platform/sdl/TextLayout.h"

namespace ld {

std::u32string decodeUtf8(std::string_view s) {
    constexpr char32_t kBad = 0xFFFD;
    std::u32string out;
    out.reserve(s.size());
    size_t i = 0;
    while (i < s.size()) {
        const auto b = static_cast<unsigned char>(s[i]);
        int extra;
        char32_t cp;
        // The smallest code point that needs this many bytes. A lower result is an overlong form:
        // C0 80 decodes to 0, below 0x80, and is rejected.
        char32_t least;
        if (b < 0x80) { out.push_back(b); ++i; continue; }
        if ((b & 0xE0) == 0xC0) { extra = 1; cp = b & 0x1F; least = 0x80; }
        else if ((b & 0xF0) == 0xE0) { extra = 2; cp = b & 0x0F; least = 0x800; }
        else if ((b & 0xF8) == 0xF0) { extra = 3; cp = b & 0x07; least = 0x10000; }
        else { out.push_back(kBad); ++i; continue; }
        size_t j = i + 1;
        for (; j < s.size() && j <= i + static_cast<size_t>(extra); ++j) {
            const auto c = static_cast<unsigned char>(s[j]);
            if ((c & 0xC0) != 0x80) break;
            cp = (cp << 6) | (c & 0x3F);
        }
        if (j != i + 1 + static_cast<size_t>(extra) || cp < least || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            out.push_back(kBad);
            // Skips just the bytes that fitted the sequence, so the byte that broke it is decoded
            // afresh: E2 41 gives U+FFFD and then 'A'.
            i = j > i + 1 ? j : i + 1;
            continue;
        }
        out.push_back(cp);
        i = j;
    }
    return out;
}

std::string encodeUtf8(std::u32string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char32_t cp : text) {
        // Surrogates and values past U+10FFFF have no valid UTF-8 form.
        if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = 0xFFFD;
        if (cp < 0x80) {
            out.push_back(static_cast<char>(cp));
        } else if (cp < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else if (cp < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        }
    }
    return out;
}

namespace {

class LineBuilder {
public:
    explicit LineBuilder(const TextLayoutRules& rules) : rules_(rules) {}

    // Starts a new run where the font changes and measures each run as a whole string. Without a
    // fontFor callback all text uses font 0; without measure every width is 0, so nothing wraps.
    TextLine make(std::u32string_view cps) const {
        TextLine line;
        for (char32_t cp : cps) {
            const int f = rules_.fontFor ? rules_.fontFor(cp) : 0;
            if (line.runs.empty() || line.runs.back().font != f) line.runs.push_back({f, {}});
            line.runs.back().utf8 += encodeUtf8(std::u32string_view(&cp, 1));
        }
        for (const auto& r : line.runs) line.width += rules_.measure ? rules_.measure(r.font, r.utf8) : 0;
        return line;
    }
    float width(std::u32string_view cps) const { return make(cps).width; }

private:
    const TextLayoutRules& rules_;
};

// Splits one paragraph (no '\n') into lines that fit maxWidth.
void wrapParagraph(std::u32string_view para, float maxWidth, const LineBuilder& lb, std::vector<TextLine>& out) {
    if (maxWidth <= 0) {
        out.push_back(lb.make(para));
        return;
    }
    std::u32string line;
    size_t i = 0;
    // Tells the paragraph's first line from later ones: leading spaces are kept only there, and a
    // paragraph that pushed nothing still owes one line.
    bool pushedAny = false;
    auto flush = [&] {
        out.push_back(lb.make(line));
        line.clear();
        pushedAny = true;
    };
    while (i < para.size()) {
        // The next word and the spaces before it.
        size_t start = i;
        while (start < para.size() && para[start] == U' ') ++start;
        // Only spaces are left, so they are dropped.
        if (start >= para.size()) break;
        size_t end = start;
        while (end < para.size() && para[end] != U' ') ++end;
        const std::u32string_view word = para.substr(start, end - start);
        const std::u32string_view gap = para.substr(i, start - i);
        i = end;

        if (!line.empty()) {
            std::u32string candidate = line;
            candidate.append(gap);
            candidate.append(word);
            // The whole candidate is measured again, since run widths need not be the sum of
            // letter widths. With 10-pixel characters and maxWidth 50, "ab cd ef" gives "ab cd"
            // (50), then "ef" on a new line without its gap.
            if (lb.width(candidate) <= maxWidth) {
                line = std::move(candidate);
                continue;
            }
            flush();
        } else if (!pushedAny) {
            line.append(gap); // leading spaces of the paragraph are kept
            // Leading spaces are given up when the first word does not fit after them; otherwise
            // they would push it onto a later line or split it.
            if (lb.width(std::u32string(line).append(word)) > maxWidth) line.clear();
        }
        if (lb.width(word) <= maxWidth) {
            line.append(word);
            continue;
        }
        // A word too long for any line: split it between letters.
        for (char32_t cp : word) {
            std::u32string candidate = line;
            candidate.push_back(cp);
            // The empty-line test lets a letter wider than maxWidth through, so the loop still
            // advances. With 10-pixel letters and maxWidth 25, "abcde" gives "ab", "cd" and "e";
            // "e" stays in the open line, where the next word may join it.
            if (!line.empty() && lb.width(candidate) > maxWidth) {
                flush();
                line.push_back(cp);
            } else {
                line = std::move(candidate);
            }
        }
    }
    if (!line.empty() || !pushedAny) flush();
}

} // namespace

std::vector<TextLine> layoutText(std::string_view text, float maxWidth, const TextLayoutRules& rules) {
    const std::u32string all = decodeUtf8(text);
    const LineBuilder lb(rules);
    std::vector<TextLine> lines;
    size_t from = 0;
    for (;;) {
        size_t nl = all.find(U'\n', from);
        // When no '\n' is left, npos as the count takes the rest. A text ending in '\n' leaves
        // from equal to the size, which substr allows, and so gives a last empty line.
        std::u32string_view para = std::u32string_view(all).substr(from, nl == std::u32string::npos ? nl : nl - from);
        if (!para.empty() && para.back() == U'\r') para.remove_suffix(1);
        wrapParagraph(para, maxWidth, lb, lines);
        if (nl == std::u32string::npos) break;
        from = nl + 1;
    }
    return lines;
}

namespace {
struct Spelling {
    char32_t letter, base, mark;
};
// The Turkish letters that a font may lack; their canonical decompositions.
constexpr Spelling kSpellings[] = {
    {U'\u011E', U'G', U'\u0306'}, // Ğ
    {U'\u011F', U'g', U'\u0306'}, // ğ
    {U'\u0130', U'I', U'\u0307'}, // İ
    {U'\u015E', U'S', U'\u0327'}, // Ş
    {U'\u015F', U's', U'\u0327'}, // ş
    {U'\u00C7', U'C', U'\u0327'}, // Ç
    {U'\u00E7', U'c', U'\u0327'}, // ç
};
} // namespace

std::string spellForFont(std::string_view text, const std::function<bool(char32_t)>& fontHas) {
    std::u32string out;
    for (char32_t cp : decodeUtf8(text)) {
        const Spelling* s = nullptr;
        for (const Spelling& sp : kSpellings)
            if (sp.letter == cp) s = &sp;
        // Both parts must be in the font; otherwise the letter stays whole, and layout can still
        // choose another font for it.
        if (s && !fontHas(cp) && fontHas(s->base) && fontHas(s->mark)) {
            out += s->base;
            out += s->mark;
        } else {
            out += cp;
        }
    }
    return encodeUtf8(out);
}

} // namespace ld
