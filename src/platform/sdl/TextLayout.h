// Lines of a text label before any pixels are made: UTF-8 decoding, the choice of font
// per character (the game's font lacks some letters, such as the Turkish capital İ, which
// then come from a fallback font), and greedy word wrapping to a box width.
// Free of SDL so that it can be tested with made-up measures.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace ld {

// The code points of UTF-8 text; a malformed or overlong sequence becomes U+FFFD.
std::u32string decodeUtf8(std::string_view text);
std::string encodeUtf8(std::u32string_view text);

// A piece of one line drawn with one font.
struct TextRun {
    int font = 0;
    std::string utf8;
};

struct TextLine {
    std::vector<TextRun> runs;
    float width = 0; // the sum of the runs' measured widths, pixels
};

struct TextLayoutRules {
    // Which font draws a code point (0 = the main font).
    std::function<int(char32_t)> fontFor;
    // The width in pixels of UTF-8 text drawn with a font.
    std::function<float(int font, const std::string& utf8)> measure;
};

// The text with each letter that a font lacks but can build from a plain letter and a
// combining mark it has spelled as that pair, so that the word keeps one font: Comic Neue
// has no ğ, Ğ or İ, but has g, G, I and the combining breve and dot above. `fontHas` says
// whether the font has a code point. Other letters are left as they are.
std::string spellForFont(std::string_view text, const std::function<bool(char32_t)>& fontHas);

// Lines of the text: '\n' always breaks. With maxWidth > 0 a line also breaks at the last
// space that keeps it within maxWidth; a word wider than maxWidth on its own is split
// between letters (at least one letter per line). Spaces at a wrap point are dropped.
// An empty paragraph still gives an (empty) line.
std::vector<TextLine> layoutText(std::string_view text, float maxWidth, const TextLayoutRules& rules);

} // namespace ld
