// Unescaping the list's text: every escape the server may write, surrogate pairs, and
// escapes that are broken, which stay as they were written instead of failing the list.
#include "moregames/RegexUnescape.h"

#include <gtest/gtest.h>

#include <string>

namespace ld {
namespace {

using namespace std::string_literals;

// Runs regexUnescape over two tables, one of escapes that decode and one of broken escapes that
// must come through unchanged. Inputs are mostly raw strings, so the backslashes reach the
// function as the server would send them.
TEST(RegexUnescape, TurnsEscapesIntoTheCharactersTheyStandFor) {
    struct Case {
        const char* name;
        std::string in;
        // The s suffix keeps a NUL that a plain literal would end at, and "8" is joined separately
        // because \x018 would be read as one hex escape.
        std::string out;
    } cases[] = {
        {"plain text", "Balık Avı", "Balık Avı"},
        {"nothing", "", ""},
        {"four hex digits, either case", R"(\u00e7\u00C7)", "çÇ"},
        {"an escaped slash", R"(https:\/\/store.example\/app)", "https://store.example/app"},
        {"backslash and quote", R"(\\ \")", R"(\ ")"},
        {"a surrogate pair", R"(\ud83d\udc20)", "\U0001F420"},
        {"a high surrogate alone", R"(\ud83dx)", "\uFFFDx"},
        {"a low surrogate alone", R"(\udc20)", "\uFFFD"},
        {"a high surrogate before another escape", R"(\ud83d\u0041)", "\uFFFDA"},
        {"two hex digits", R"(\x41\xe9)", "Aé"},
        {"octal, at most three digits", R"(\101\18)", "A\x01"s + "8"},
        {"octal past 255 keeps the low bits", R"(\400)", "\0"s},
        {"a control letter", R"(\cM\cj)", "\r\n"},
        {"the letter escapes", R"(\a\b\e\f\n\r\t\v)", "\a\b\x1B\f\n\r\t\v"},
        {"a character of several bytes", "\\ç", "ç"},
        {"a stray byte of broken UTF-8", "\\\xFF", "\xFF"},
        {"a JSON line", R"([{"name":"\u00e7izgi \u0131\u015f\u0131k"}])", R"([{"name":"çizgi ışık"}])"},
    };
    for (const auto& c : cases) EXPECT_EQ(regexUnescape(c.in), c.out) << c.name;
}

TEST(RegexUnescape, LeavesABrokenEscapeAsItWasWrittenAndGoesOn) {
    struct Case {
        const char* name;
        std::string in;
        std::string out;
    } cases[] = {
        {"too few hex digits", R"(\u12)", R"(\u12)"},
        {"a letter among the hex digits", R"(\u12G4)", R"(\u12G4)"},
        {"one hex digit of two", R"(\x4)", R"(\x4)"},
        {"an unknown letter", R"(\q)", R"(\q)"},
        {"a digit that is not octal", R"(\8)", R"(\8)"},
        {"a control escape without its letter", R"(\c)", R"(\c)"},
        {"a control escape with a digit", R"(\c1)", R"(\c1)"},
        {"a backslash at the very end", "abc\\", "abc\\"},
        {"what follows a broken escape", R"(\u12\/\u0041)", R"(\u12/A)"},
        {"a broken escape at the end of a pair", R"(\ud83d\udc2)", "\uFFFD\\udc2"},
    };
    for (const auto& c : cases) EXPECT_EQ(regexUnescape(c.in), c.out) << c.name;
}

} // namespace
} // namespace ld
