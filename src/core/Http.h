// HTTP GETs for the game: one blocking request (the connectivity probe, which may stand
// the main loop still) and downloads that run beside the frames.
//
//   HttpResponse r = Engine::current().http().get(probeUrl, {.totalTimeoutSeconds = 5});
//
//   auto list = Engine::current().http().getText(listUrl);
//   co_await waitFor(list);                 // in a behaviour's sequence
//   if (list->succeeded()) parse(list->text());
//
//   auto icon = Engine::current().http().getImage(iconUrl);
//   co_await waitFor(icon);
//   rawImage->texture = icon->sprite();
//
// Rules every caller can rely on:
// - Only http and https addresses with a host are fetched (isHttpUrl). Anything else
//   (file:, javascript:, ftp:, no scheme, spaces or control characters) is refused with
//   HttpError::refused before any request is made; redirects are held to the same rule.
// - A download is moved on by poll(), which the engine calls once per frame just before
//   sequences resume; there are no threads. A download that finishes in frame k resumes a
//   sequence waiting for it in frame k's sequence step (a wait begun in frame k itself
//   resumes in frame k + 1 at the earliest, as every wait does). Downloads run in real
//   time: a time scale of 0 does not hold them up.
// - Every download ends: with an answer (any status, 404 included), or with an error
//   after its time limits. done is set exactly once, after the response is filled in.
// - A download whose handle nobody holds any more (its behaviour died, its sequence was
//   abandoned) is cancelled at the next poll and never completes.
// - The size limit counts the body's bytes as they arrive; a body that would pass it is
//   aborted and reported as HttpError::tooLarge, with no body kept.
#pragma once

#include "core/Resources.h"
#include "core/Sequence.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace ld {

struct HttpOptions {
    // Seconds of real time allowed to reach the server (name lookup, connection, TLS
    // handshake). Not positive: the network library's own long limit (300 s for libcurl);
    // totalTimeoutSeconds holds in any case.
    float connectTimeoutSeconds = 5.0f;
    // Seconds of real time for the whole request, connecting included. Not positive: no
    // limit, which only a caller that can afford to wait for ever should choose.
    float totalTimeoutSeconds = 15.0f;
    // Bytes of body accepted (after any transfer decoding); more is HttpError::tooLarge.
    std::size_t maxBytes = std::size_t{2} << 20;
    // Redirects followed at most; 0 follows none (the 3xx answer is returned as it is).
    int maxRedirects = 5;
};

enum class HttpError : std::uint8_t {
    none,     // an answer arrived; its status says what kind
    refused,  // not an http or https address, so nothing was sent; or a redirect to one, not followed
    offline,  // this client makes no requests at all
    connect,  // the host could not be found or reached
    timeout,  // a time limit passed
    tooLarge, // the body passed maxBytes
    tls,      // the server's certificate could not be verified
    transfer, // anything else on the way: a broken answer, too many redirects, a lost connection
};

const char* httpErrorName(HttpError e);

struct HttpResponse {
    HttpError error = HttpError::none;
    int status = 0;   // the HTTP status code; 0 unless error is none
    std::string body; // the bytes as received; empty unless error is none

    bool answered() const { return error == HttpError::none; }
    // An answer with a 2xx status.
    bool succeeded() const { return answered() && status >= 200 && status <= 299; }
};

// One asynchronous GET. Wait for it with co_await waitFor(download); read it afterwards.
// The handle holds no link to the client, so it may outlive it (it just never completes).
class Download : public DownloadHook {
public:
    enum class Kind : std::uint8_t { text, image };
    Download(std::string url, Kind kind, HttpOptions options) : url_(std::move(url)), kind_(kind), options_(options) {}

    const std::string& url() const { return url_; }
    Kind kind() const { return kind_; }
    const HttpOptions& options() const { return options_; }

    // Valid once done; before that an empty response.
    const HttpResponse& response() const { return response_; }
    HttpError error() const { return response_.error; }
    int status() const { return response_.status; }
    bool succeeded() const { return done && response_.succeeded(); }
    const std::string& text() const { return response_.body; }
    // The received bytes as a sprite (made once, on the first call after done): an image
    // that is decoded when first drawn. Bytes that are no PNG or JPEG (an error page, a
    // failed download's empty body) give a sprite of size 0 that draws nothing. Null
    // before done.
    std::shared_ptr<Sprite> sprite(float pixelsPerUnit = 100);

    // Called by the client that runs the download: fills in the response, then done.
    void finish(HttpResponse response);

private:
    std::string url_;
    Kind kind_;
    HttpOptions options_;
    HttpResponse response_;
    std::shared_ptr<Sprite> sprite_;
};
using DownloadHandle = std::shared_ptr<Download>;

// True for "http://" or "https://" (scheme in any case) followed by a host, with no
// spaces or control characters anywhere.
bool isHttpUrl(std::string_view url);
// The address as a log line may show it: control characters as \xNN.
std::string printableUrl(std::string_view url);

// The client. The public calls check the address and the options and hand the rest to
// an implementation, so every client refuses the same addresses in the same way.
class HttpClient {
public:
    virtual ~HttpClient() = default;

    // A blocking GET: returns once the answer has arrived or a limit has passed.
    HttpResponse get(const std::string& url, const HttpOptions& options = {});
    // Asynchronous GETs; the handle is done at once when the address is refused.
    DownloadHandle getText(const std::string& url, const HttpOptions& options = {});
    DownloadHandle getImage(const std::string& url, const HttpOptions& options = {});
    // Moves the downloads on and completes the finished ones (once per frame).
    virtual void poll() {}
    // Downloads started and not yet done or cancelled.
    virtual int pending() const { return 0; }

protected:
    // Only called with an address that passed isHttpUrl.
    virtual HttpResponse fetch(const std::string& url, const HttpOptions& options) = 0;
    // Only called with a download whose address passed isHttpUrl; finishes it in a later
    // poll (or right away, for a client that refuses everything).
    virtual void start(DownloadHandle download) = 0;

private:
    DownloadHandle startDownload(const std::string& url, Download::Kind kind, const HttpOptions& options);
};

// The engine's client until the platform supplies one: every request ends at once
// with HttpError::offline.
class OfflineHttpClient : public HttpClient {
protected:
    HttpResponse fetch(const std::string& url, const HttpOptions& options) override;
    void start(DownloadHandle download) override;
};

} // namespace ld
