// The HTTP client over libcurl. The blocking GET is one easy transfer performed at once;
// downloads are easy transfers on one multi handle that poll() moves on without
// waiting, so everything stays on the main loop.
//
// Every transfer: http and https only, for the first address and for every redirect;
// at most HttpOptions::maxRedirects redirects; certificates and host names verified
// against the system's trust store; the connect and total time limits of its options;
// the body counted while it arrives and the transfer aborted at maxBytes (also before
// any byte when the server announces a longer length).
// Name lookups may run on libcurl's own resolver thread; nothing of ours runs there.
#pragma once

#include "core/Http.h"

#include <memory>
#include <string>
#include <vector>

namespace ld {

class CurlHttpClient : public HttpClient {
public:
    CurlHttpClient();
    ~CurlHttpClient() override;
    CurlHttpClient(const CurlHttpClient&) = delete;
    CurlHttpClient& operator=(const CurlHttpClient&) = delete;

    void poll() override;
    int pending() const override { return static_cast<int>(transfers_.size()); }
    // Blocks until a transfer's socket has something to do or the milliseconds pass; for
    // a caller that has nothing else to do meanwhile (a headless run waiting for its
    // test server). Returns at once when nothing is in flight.
    void waitForActivity(int milliseconds);

protected:
    HttpResponse fetch(const std::string& url, const HttpOptions& options) override;
    void start(DownloadHandle download) override;

private:
    struct Transfer;
    void drop(Transfer& t);

    void* multi_ = nullptr; // CURLM*
    std::vector<std::unique_ptr<Transfer>> transfers_;
};

} // namespace ld
