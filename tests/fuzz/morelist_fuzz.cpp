// Fuzz target for the reading of the more-games list: whatever the server sends, the
// reading ends and what it gives back keeps its promises (no games from a broken body,
// never the game's own, never more than the elements looked at, members within their
// limit). Built by scripts/fuzz.
#include "moregames/MoreGamesList.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

void check(bool ok) {
    if (!ok) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace ld;
    const MoreGamesListLimits limits{20, 8};
    const MoreGamesList l = readMoreGamesList({reinterpret_cast<const char*>(data), size}, limits);
    if (!l.readable) {
        check(l.games.empty() && l.ids.empty() && l.length == 0 && !l.stoppedAtBadId);
        return 0;
    }
    check(l.ids.size() <= limits.maxElements && l.ids.size() <= l.length);
    check(l.games.size() <= l.ids.size());
    int last = -1;
    for (const MoreGame& g : l.games) {
        check(g.id != limits.ownId);
        check(g.position > last && static_cast<std::size_t>(g.position) < l.length);
        check(g.name.size() <= kMaxMemberBytes && g.icon.size() <= kMaxMemberBytes &&
              g.android.size() <= kMaxMemberBytes);
        check(l.gameAt(g.position) == &g);
        last = g.position;
    }
    return 0;
}
