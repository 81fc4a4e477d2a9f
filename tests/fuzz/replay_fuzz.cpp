// Fuzz target for the replay script reader: whatever the text, it ends with commands
// or with "line N: reason"; what it gives back keeps the promises the player relies
// on (finite times from 0 in order, finite window positions, a name for every
// tap-object, line numbers that rise). Built by scripts/fuzz.
#include "app/ReplayScript.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

void check(bool ok) {
    if (!ok) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace ld;
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string error;
    const auto script = parseReplayScript(text, error);
    if (!script) {
        check(error.rfind("line ", 0) == 0);
        return 0;
    }
    double last = 0;
    int lastLine = 0;
    for (const ReplayCommand& c : *script) {
        check(std::isfinite(c.time) && c.time >= last);
        check(std::isfinite(c.x) && std::isfinite(c.y));
        check(c.line > lastLine);
        check((c.kind == ReplayCommand::Kind::tapObject) == !c.objectName.empty());
        last = c.time;
        lastLine = c.line;
    }
    return 0;
}
