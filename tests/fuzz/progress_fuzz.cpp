// Fuzz target for what the game reads back from disk: the hidden-objects file
// decoder, the position-text reader and the hidden-object name parser.
// Built by scripts/fuzz (libFuzzer with AddressSanitizer and UBSan).
#include "progress/HiddenObjectsFile.h"
#include "progress/PositionText.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

void check(bool ok) {
    if (!ok) std::abort();
}

bool close(float a, float b) { return std::fabs(a - b) <= std::fabs(a) * 1e-6f + 1.5e-45f; }

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace ld;

    const HiddenObjectsDecoded decoded = HiddenObjectsFile::decode({data, size});
    if (decoded.ok()) {
        // Whatever we accept, we can write, and read back the same.
        const HiddenObjectsDecoded again = HiddenObjectsFile::decode(HiddenObjectsFile::encode(decoded.names));
        check(again.ok() && again.names == decoded.names);
    } else {
        check(decoded.names.empty());
        check(decoded.error->offset <= size);
        check(decoded.error->describe().find('\n') == std::string::npos);
    }

    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (const auto p = parsePositionText(text)) {
        const auto back = parsePositionText(positionText(*p));
        check(back && close(p->x, back->x) && close(p->y, back->y) && close(p->z, back->z));
    }
    if (const auto n = parseHiddenObjectNumber(text)) check(hiddenObjectName(*n) == text);
    return 0;
}
