// Reading the more-games list: the body of the more-games endpoint, a JSON array of
// objects with the string members "id", "name", "icon" and "android":
//
//   [{"id":"3","name":"Balık","icon":"https:\/\/…\/3.png","android":"https:\/\/…"}, …]
//
// The whole body is first unescaped (RegexUnescape.h), then read as JSON. The server is
// outside our control, so the reading is bounded and forgiving:
// - a body that is not JSON, or JSON that is not an array, gives an unreadable list with
//   no games (nothing of a broken body is used, even what came before the fault);
// - an element that is not an object, or whose "id", "name", "icon" or "android" is
//   missing, not a string or longer than kMaxMemberBytes, is skipped;
// - an "id" that is a string but no decimal number ends the reading there: the games
//   before it stay;
// - the element whose id is the game's own is left out;
// - only the first maxElements elements are looked at (a list of a million games would
//   otherwise become a million entries and log lines); the length still counts them all.
// Values nested deeper than an element's members are skipped without being kept, and the
// JSON reader keeps no recursion of its own, so deep nesting costs nothing.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ld {

struct MoreGame {
    int position = 0; // the element's index in the server's array: the entry is named after it
    int id = 0;
    std::string name;    // as sent (upper-cased only when shown)
    std::string icon;    // the icon's address
    std::string android; // the store page's address
};

struct MoreGamesListLimits {
    int ownId = 20;               // this game's number in the list
    std::size_t maxElements = 64; // elements looked at, from the start
};

struct MoreGamesList {
    bool readable = false;       // the body was a JSON array
    std::size_t length = 0;      // elements in the array, all of them
    std::vector<int> ids;        // every id read, in order (including the game's own)
    std::vector<MoreGame> games; // the games to show, in order
    bool stoppedAtBadId = false; // an id that was no decimal number ended the reading

    // The game from the element at that position; null when there is none to show.
    const MoreGame* gameAt(int position) const;
};

inline constexpr std::size_t kMaxMemberBytes = 4096;

MoreGamesList readMoreGamesList(std::string_view body, const MoreGamesListLimits& limits = {});

// A decimal integer as the list writes its ids and the entries are named: an optional
// sign and digits, spaces around allowed, within the range of int.
std::optional<int> parseDecimal(std::string_view text);

} // namespace ld
