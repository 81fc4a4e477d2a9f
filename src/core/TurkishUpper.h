// Upper case the Turkish way, for the titles of the more-games list (written by the maker
// in Turkish as often as not, and shown the same on every device) and for the capitals of
// the Turkish screen texts (TextTable.h). The Turkish rules apply whatever language or
// locale the device is set to:
//
//   turkishUpper("çağrı şöyle") == "ÇAĞRI ŞÖYLE";   turkishUpper("çizgi") == "ÇİZGİ"
//
// First every "ı" (dotless small i) becomes "I", then every "i" becomes "İ" (capital I
// with a dot), then every other letter takes Unicode's default upper case, which may be
// longer than the letter ("ß" becomes "SS"). Nothing here reads the C or C++ locale.
#pragma once

#include <string>
#include <string_view>

namespace ld {

// Broken UTF-8 comes out as U+FFFD, one per offending byte.
std::string turkishUpper(std::string_view utf8);
// Unicode's default upper case alone ("i" becomes "I").
std::string unicodeUpper(std::string_view utf8);
// The default upper case of one code point, appended to out as UTF-8.
void appendUpper(std::string& out, char32_t cp);

} // namespace ld
