// UTF-8 in and out for text that came from a server: any bytes at all may arrive, so a
// broken sequence is read as one U+FFFD per offending byte and never read past the end.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace ld::utf8 {

inline constexpr char32_t kReplacement = 0xFFFD;

// The code point at text[i], moving i past it. A byte that does not start a well-formed
// sequence (a stray continuation byte, an overlong form, a surrogate, a value past
// U+10FFFF, a sequence cut short) gives kReplacement and moves i by one byte.
char32_t next(std::string_view text, std::size_t& i);
// Appends cp as UTF-8; a surrogate or a value past U+10FFFF appends kReplacement.
void append(std::string& out, char32_t cp);

} // namespace ld::utf8
