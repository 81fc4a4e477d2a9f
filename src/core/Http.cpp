/*
 * Checks addresses before any request goes out and brings failures to one form: an error carries
 * status 0 and an empty body whichever client reported it. A blocking get calls the client's fetch
 * directly, while getText and getImage create a shared Download, hand it to start, and rely on
 * Download::finish to complete it. A refused address ends through that same finish call, so the
 * caller receives a handle that is already done.
 */
#include "core/Http.h"

#include "core/EncodedImage.h"
#include "core/Log.h"

#include <cstdio>

namespace ld {

namespace {

// Only s is lowered, so prefix must be given in lower case. Folding is limited to ASCII letters
// and ignores the locale.
bool startsWithNoCase(std::string_view s, std::string_view prefix) {
    if (s.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        char c = s[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != prefix[i]) return false;
    }
    return true;
}

HttpResponse failure(HttpError e) {
    HttpResponse r;
    r.error = e;
    return r;
}

// A negative redirect count becomes 0, which follows none. Time limits pass unchanged because zero
// or less has its own meaning there.
HttpOptions sane(HttpOptions o) {
    if (o.maxRedirects < 0) o.maxRedirects = 0;
    return o;
}

} // namespace

const char* httpErrorName(HttpError e) {
    switch (e) {
    case HttpError::none: return "none";
    case HttpError::refused: return "refused";
    case HttpError::offline: return "offline";
    case HttpError::connect: return "connect";
    case HttpError::timeout: return "timeout";
    case HttpError::tooLarge: return "tooLarge";
    case HttpError::tls: return "tls";
    case HttpError::transfer: return "transfer";
    }
    return "?";
}

std::string printableUrl(std::string_view url) {
    std::string out;
    for (char ch : url) {
        // Without the cast, bytes from 0x80 up would be negative where char is signed, and UTF-8
        // text would be escaped as control characters.
        const auto c = static_cast<unsigned char>(ch);
        if (c < 0x20 || c == 0x7F) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\x%02X", c);
            out += buf;
        } else {
            out += ch;
        }
    }
    return out;
}

bool isHttpUrl(std::string_view url) {
    size_t rest;
    if (startsWithNoCase(url, "http://"))
        rest = 7;
    else if (startsWithNoCase(url, "https://"))
        rest = 8;
    else
        return false;
    for (char ch : url) {
        const auto c = static_cast<unsigned char>(ch);
        if (c <= 0x20 || c == 0x7F) return false;
    }
    const size_t hostEnd = url.find_first_of("/?#", rest);
    return (hostEnd == std::string_view::npos ? url.size() : hostEnd) > rest;
}

// ---- Download ---------------------------------------------------------------------

void Download::finish(HttpResponse response) {
    // The first result wins; a later call leaves the response and any sprite made from it alone.
    if (done) return;
    if (!response.answered()) {
        response.status = 0;
        response.body.clear();
    }
    response_ = std::move(response);
    done = true;
}

std::shared_ptr<Sprite> Download::sprite(float pixelsPerUnit) {
    if (!done) return nullptr;
    // The sprite is kept after the first call, so a different pixelsPerUnit passed later has no
    // effect.
    if (!sprite_) {
        auto bytes = std::make_shared<std::vector<std::uint8_t>>(response_.body.begin(), response_.body.end());
        const size_t slash = url_.find_last_of('/');
        sprite_ = spriteFromEncodedImage(slash == std::string::npos ? url_ : url_.substr(slash + 1), std::move(bytes),
                                         pixelsPerUnit);
    }
    return sprite_;
}

// ---- HttpClient -------------------------------------------------------------------

HttpResponse HttpClient::get(const std::string& url, const HttpOptions& options) {
    if (!isHttpUrl(url)) {
        debugLog("http refused: " + printableUrl(url));
        return failure(HttpError::refused);
    }
    HttpResponse r = fetch(url, sane(options));
    // An aborted fetch may have left a status or part of a body behind.
    if (!r.answered()) {
        r.status = 0;
        r.body.clear();
    }
    return r;
}

DownloadHandle HttpClient::getText(const std::string& url, const HttpOptions& options) {
    return startDownload(url, Download::Kind::text, options);
}

DownloadHandle HttpClient::getImage(const std::string& url, const HttpOptions& options) {
    return startDownload(url, Download::Kind::image, options);
}

DownloadHandle HttpClient::startDownload(const std::string& url, Download::Kind kind, const HttpOptions& options) {
    auto d = std::make_shared<Download>(url, kind, sane(options));
    if (!isHttpUrl(url)) {
        debugLog("http refused: " + printableUrl(url));
        d->finish(failure(HttpError::refused));
        return d;
    }
    start(d);
    return d;
}

HttpResponse OfflineHttpClient::fetch(const std::string&, const HttpOptions&) { return failure(HttpError::offline); }

// Finishes inside start, so the handle is already done when getText or getImage returns it.
void OfflineHttpClient::start(DownloadHandle download) { download->finish(failure(HttpError::offline)); }

} // namespace ld
