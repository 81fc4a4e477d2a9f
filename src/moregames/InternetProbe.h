// The internet check in front of the more-games button: a page that the genuine network
// answers with a known piece of text (the marker) near its start. A captive portal, a
// proxy's error page or a "no network" page of the system answers too, but without the
// marker, and so counts as no internet.
#pragma once

#include "core/Http.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace ld {

inline constexpr std::size_t kProbeCharacters = 80;

// The page as the check reads it. For an answer whose status is 200 to 298 (299 does not
// count): its first 80 characters, followed by NUL characters up to 80, so the result is
// always 80 characters long (UTF-8; a broken byte counts as one character). For anything
// else (no answer, a refused address, another status): the empty string.
std::string probePageText(const HttpResponse& response);

// Whether a page text proves the internet: it is not empty and holds the marker.
bool probeShowsMarker(std::string_view pageText, std::string_view marker);

} // namespace ld
