/*
 * Checks the steps that turn UTF-8 text into lines of single-font runs: decoding and encoding,
 * spelling letters with combining marks, and wrapping. No real font is needed, because font
 * choice, glyph lookup and measuring are passed in as callbacks. fixedRules supplies round letter
 * widths, so the expected breaks can be worked out by hand. The wrapping cases compare only the
 * joined text of the lines, while the last test also looks at fonts and line width.
 */
#include "platform/sdl/TextLayout.h"

#include <gtest/gtest.h>

#include <functional>

using namespace ld;

namespace {

// A broken sequence gives one U+FFFD as a whole, not one per byte: the three surrogate bytes
// become a single mark. A letter that interrupts a sequence is kept, as the z after \xE2\x82
// shows.
TEST(Utf8, DecodesAndReplacesBrokenSequences) {
    struct Case {
        const char* name;
        // A hex escape takes in every hex digit that follows, so the letter after one must lie
        // outside a-f, as z does.
        std::string in;
        std::u32string out;
    } cases[] = {
        {"ascii", "Ab 1", U"Ab 1"},
        {"turkish", "ÇİĞŞı", U"ÇİĞŞı"},
        {"four bytes", "\xF0\x9F\x90\x9F", U"\U0001F41F"},
        {"lone continuation", "a\x80z", U"a\uFFFDz"},
        {"cut short", "a\xC3", U"a\uFFFD"},
        {"cut short before ascii", "\xE2\x82z", U"\uFFFDz"},
        {"overlong slash", "\xC0\xAF", U"\uFFFD"},
        {"surrogate", "\xED\xA0\x80", U"\uFFFD"},
        {"beyond unicode", "\xF4\x90\x80\x80", U"\uFFFD"},
        {"invalid lead", "\xFF", U"\uFFFD"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(decodeUtf8(c.in), c.out);
    }
    EXPECT_EQ(encodeUtf8(U"ÇİĞŞı \U0001F41F"), "ÇİĞŞı \xF0\x9F\x90\x9F");
}

TEST(TextLayout, LettersTheFontLacksAreSpelledFromALetterAndAMarkItHas) {
    // A font like the game's: no ğ, Ğ or İ, but the plain letters and the combining marks.
    const std::u32string lacks = U"\u011E\u011F\u0130";
    // Whatever is not listed counts as present, including the combining marks U+0306 and U+0307.
    const auto fontHas = [&](char32_t cp) { return lacks.find(cp) == std::u32string::npos; };
    // Takes away only the breve, so ğ can be neither drawn nor built and must come back unchanged.
    const auto noMarks = [&](char32_t cp) { return fontHas(cp) && cp != U'\u0306'; };
    struct Case {
        const char* in;
        std::function<bool(char32_t)> has;
        const char* out;
    } cases[] = {
        {"Diğer", fontHas, "Dig\u0306er"},
        {"ĞİŞ", fontHas, "G\u0306I\u0307Ş"}, // Ş is in the font: left alone
        {"çiçek ılık", fontHas, "çiçek ılık"},
        {"Diğer", noMarks, "Diğer"}, // no breve to build it with: the fallback draws it
        {"", fontHas, ""},
    };
    // The comparison is by bytes, so a ready-made ğ and g followed by U+0306 count as different
    // even though they look alike.
    for (const Case& c : cases) EXPECT_EQ(spellForFont(c.in, c.has), c.out) << c.in;
}

// Every letter is 10 pixels wide; letters of font 1 are 20.
TextLayoutRules fixedRules() {
    TextLayoutRules r;
    r.fontFor = [](char32_t cp) { return cp == U'İ' ? 1 : 0; };
    // Decoding first makes the width depend on letters, not bytes: İ takes two bytes but measures
    // 20, not 40.
    r.measure = [](int font, const std::string& s) {
        return static_cast<float>(decodeUtf8(s).size() * (font == 1 ? 20 : 10));
    };
    return r;
}

// Joins the runs of a line and drops their fonts and widths, so a change of font inside a line
// can't affect the wrapping cases.
std::vector<std::string> lineTexts(const std::vector<TextLine>& lines) {
    std::vector<std::string> out;
    for (const auto& l : lines) {
        std::string s;
        for (const auto& r : l.runs) s += r.utf8;
        out.push_back(s);
    }
    return out;
}

TEST(TextLayout, WrapsGreedilyAtSpaces) {
    using V = std::vector<std::string>;
    struct Case {
        const char* name;
        std::string text;
        // Zero turns wrapping off. Otherwise a line may fill the width exactly: at 50, "aa bb" is
        // 5 letters of 10 and fits, and cc moves down. A width below one letter still places one
        // per line.
        float width;
        V lines;
    } cases[] = {
        {"no wrap", "aa bb cc", 0, V{"aa bb cc"}},
        {"fits", "aa bb cc", 80, V{"aa bb cc"}},
        {"two lines", "aa bb cc", 50, V{"aa bb", "cc"}},
        {"one word per line", "aa bb cc", 20, V{"aa", "bb", "cc"}},
        {"long word split between letters", "abcdefg hi", 30, V{"abc", "def", "g", "hi"}},
        {"narrower than a letter", "ab", 5, V{"a", "b"}},
        {"newlines break", "aa\nbb", 0, V{"aa", "bb"}},
        {"blank line kept", "aa\n\nbb", 100, V{"aa", "", "bb"}},
        {"windows newline", "aa\r\nbb", 100, V{"aa", "bb"}},
        {"spaces at the break dropped", "aa    bb", 30, V{"aa", "bb"}},
        {"inner spaces kept", "aa  bb", 100, V{"aa  bb"}},
        {"empty", "", 100, V{""}},
    };
    const auto rules = fixedRules();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(lineTexts(layoutText(c.text, c.width, rules)), c.lines);
    }
}

TEST(TextLayout, RunsFollowTheFontOfEachLetter) {
    const auto lines = layoutText("Çİz İ", 0, fixedRules());
    ASSERT_EQ(lines.size(), 1u);
    const auto& runs = lines[0].runs;
    // Four runs, because the space uses font 0 and joins the z before it. Stopping here on a
    // mismatch keeps the indexing below in range.
    ASSERT_EQ(runs.size(), 4u);
    EXPECT_EQ(runs[0].font, 0);
    EXPECT_EQ(runs[0].utf8, "Ç");
    EXPECT_EQ(runs[1].font, 1);
    EXPECT_EQ(runs[1].utf8, "İ");
    EXPECT_EQ(runs[2].utf8, "z ");
    EXPECT_EQ(runs[3].font, 1);
    EXPECT_FLOAT_EQ(lines[0].width, 10 + 20 + 20 + 20);
    // The wider fallback letters count when wrapping.
    EXPECT_EQ(lineTexts(layoutText("İİ İ", 40, fixedRules())), (std::vector<std::string>{"İİ", "İ"}));
}

} // namespace
