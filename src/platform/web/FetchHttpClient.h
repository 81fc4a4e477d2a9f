// The HTTP client of the browser build, over the page's own fetch().
//
// Downloads run in the browser beside the frames; the browser reports each answer to
// the client between frames, and poll() completes it in the next frame, so every
// completion happens on the main loop as with any client. The body is read as a stream
// and the request aborted as soon as it passes maxBytes; totalTimeoutSeconds aborts the
// whole request. A download nobody holds any more is aborted at the next poll.
//
// What the browser decides itself: redirects are followed by the browser (only to http
// and https, and not counted against maxRedirects); the connect limit is part of the
// total one; a server of another origin that does not allow this page (CORS) looks like
// one that cannot be reached.
//
// The blocking GET is a synchronous request, the only kind a page's main thread can
// wait for: it stands the page still until the answer, and the browser gives it no time
// limit of ours.
#pragma once

#include "core/Http.h"

#include <map>
#include <optional>
#include <string>

namespace ld {

class FetchHttpClient : public HttpClient {
public:
    FetchHttpClient();
    ~FetchHttpClient() override;
    FetchHttpClient(const FetchHttpClient&) = delete;
    FetchHttpClient& operator=(const FetchHttpClient&) = delete;

    void poll() override;
    int pending() const override { return static_cast<int>(transfers_.size()); }

    // Called from the page when the browser has answered request `id`.
    void answered(int id, HttpResponse response);

protected:
    HttpResponse fetch(const std::string& url, const HttpOptions& options) override;
    void start(DownloadHandle download) override;

private:
    struct Transfer {
        DownloadHandle download;
        std::optional<HttpResponse> answer;
    };
    int clientId_;
    std::map<int, Transfer> transfers_;
};

} // namespace ld
