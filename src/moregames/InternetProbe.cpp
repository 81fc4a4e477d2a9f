/*
 * Cuts or pads an answered page to a fixed number of characters and searches that text for the
 * marker.
 */
#include "moregames/InternetProbe.h"

#include "core/Utf8.h"

namespace ld {

std::string probePageText(const HttpResponse& response) {
    if (!response.answered() || response.status < 200 || response.status > 298) return {};
    const std::string_view body = response.body;
    std::size_t end = 0, characters = 0;
    // Counts characters, not bytes, so end can pass 80 and no character is split.
    while (end < body.size() && characters < kProbeCharacters) {
        utf8::next(body, end);
        ++characters;
    }
    std::string text(body.substr(0, end));
    // Three characters read are followed by 77 NULs.
    text.append(kProbeCharacters - characters, '\0');
    return text;
}

bool probeShowsMarker(std::string_view pageText, std::string_view marker) {
    return !pageText.empty() && pageText.find(marker) != std::string_view::npos;
}

} // namespace ld
