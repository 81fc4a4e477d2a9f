// Unescaping by the rules of regular-expression unescaping: the more-games server writes
// its list with backslash escapes ("\u00e7", "\/") that become the characters they stand
// for before the list is read as JSON.
//
//   regexUnescape(R"(\u00c7izgi \/ \ud83d\udc20)") == "Çizgi / 🐠"
//
// Escapes, after a backslash:
//   uXXXX     a UTF-16 unit in exactly four hex digits; a high and a low surrogate in a
//             row make one character, a surrogate without its partner gives U+FFFD
//   xXX       a character in exactly two hex digits
//   0-7       up to three octal digits, a character up to 0xFF (higher bits dropped)
//   cX        a control character: X is a letter or one of @[\]^_ ("\cM" is CR)
//   a b e f n r t v   bell, backspace, escape, form feed, new line, return, tab, vertical tab
//   any other character that is not an ASCII letter or digit stands for itself ("\/", "\\")
// A malformed escape (too few hex digits, an unknown letter or digit, "\c" without its
// letter, a backslash at the very end) is left in the text exactly as written, and the
// text after it is unescaped as usual. Whatever the input, this never throws, never
// reads past the end, and the result is never longer than the input.
#pragma once

#include <string>
#include <string_view>

namespace ld {

std::string regexUnescape(std::string_view text);

} // namespace ld
