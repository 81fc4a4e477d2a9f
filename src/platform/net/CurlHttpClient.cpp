/*
 * Makes HTTP GETs with libcurl, either blocking in fetch() or side by side on the multi handle
 * that start() fills and poll() advances. Both ways share configure() for the settings,
 * writeBody() for gathering the body and responseFor() for turning the outcome into a response. A
 * transfer belongs to transfers_ from start() until poll() finds it finished or abandoned.
 * Downloads progress only while poll() is being called.
 */
#include "platform/net/CurlHttpClient.h"

#include "core/Log.h"

#include <curl/curl.h>

#include <algorithm>
#include <cmath>

namespace ld {

namespace {

// The static runs libcurl's global setup once, at the first call, and remembers the outcome, so a
// failed setup is not tried again.
bool globalInit() {
    static const bool ok = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    return ok;
}

// Rounds up so that a tiny limit does not vanish: 0.0004 s becomes 1 ms. A 0 has its own meaning
// to libcurl: the default connect limit, or no total limit at all.
long millis(float seconds) { return seconds > 0 ? static_cast<long>(std::ceil(seconds * 1000.0f)) : 0L; }

// What one transfer gathers while it runs.
struct Sink {
    std::string body;
    std::size_t maxBytes = 0;
    // Set by writeBody, because libcurl itself reports the abort only as a write error.
    bool tooLarge = false;
};

size_t writeBody(char* data, size_t size, size_t count, void* user) {
    auto* sink = static_cast<Sink*>(user);
    const size_t n = size * count;
    // Compares with the room left instead of adding sizes, which could overflow. With maxBytes 10
    // and 8 bytes held, 2 more fit and 3 abort. The min keeps the unsigned subtraction from
    // wrapping below zero.
    if (n > sink->maxBytes - std::min(sink->maxBytes, sink->body.size())) {
        sink->tooLarge = true;
        return 0; // anything but n aborts the transfer
    }
    sink->body.append(data, n);
    return n;
}

// The settings every transfer shares. False when libcurl refuses one of them, which
// would leave the transfer less safe than promised: it is then not made at all.
bool configure(CURL* easy, const std::string& url, const HttpOptions& o, Sink& sink, char* errorBuffer) {
    // The first refused option makes ok false for good; later successes do not restore it.
    bool ok = true;
    auto set = [&ok](CURLcode c) { ok = ok && c == CURLE_OK; };
    set(curl_easy_setopt(easy, CURLOPT_URL, url.c_str()));
    set(curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https"));
    set(curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https"));
    set(curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, o.maxRedirects > 0 ? 1L : 0L));
    set(curl_easy_setopt(easy, CURLOPT_MAXREDIRS, static_cast<long>(o.maxRedirects)));
    set(curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L));
    set(curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L));
    set(curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, millis(o.connectTimeoutSeconds)));
    set(curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, millis(o.totalTimeoutSeconds)));
    // Timeouts by signal would reach into the program's own signal handling.
    set(curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L));
    // 0 would mean "no limit" here; an empty-only limit is left to the write callback.
    if (o.maxBytes > 0) set(curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(o.maxBytes)));
    set(curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, writeBody));
    set(curl_easy_setopt(easy, CURLOPT_WRITEDATA, &sink));
    set(curl_easy_setopt(easy, CURLOPT_USERAGENT, "LittleDiver"));
    set(curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, errorBuffer));
    // Must be in place before the transfer runs, since the initial 0 would reject any non-empty
    // body.
    sink.maxBytes = o.maxBytes;
    return ok;
}

HttpError errorFor(CURLcode c, const Sink& sink) {
    // Checked before the code, which after an abort by writeBody is a write error and would
    // otherwise end up as a plain transfer failure.
    if (sink.tooLarge) return HttpError::tooLarge;
    switch (c) {
    case CURLE_OK: return HttpError::none;
    case CURLE_UNSUPPORTED_PROTOCOL: return HttpError::refused; // a redirect to another scheme
    case CURLE_FILESIZE_EXCEEDED: return HttpError::tooLarge;
    case CURLE_OPERATION_TIMEDOUT: return HttpError::timeout;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_COULDNT_CONNECT: return HttpError::connect;
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH: return HttpError::tls;
    default: return HttpError::transfer;
    }
}

HttpResponse responseFor(CURL* easy, CURLcode c, Sink& sink, const std::string& url, const char* errorBuffer) {
    HttpResponse r;
    r.error = errorFor(c, sink);
    // Any completed HTTP exchange counts as success here, so a 404 arrives with its status and
    // body and no error. The body is moved out of the sink, which is therefore good for one
    // response only.
    if (r.error == HttpError::none) {
        long status = 0;
        curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
        r.status = static_cast<int>(status);
        r.body = std::move(sink.body);
    } else {
        // libcurl may leave the buffer empty, in which case the general text for the code is
        // logged.
        debugLog("http GET " + url + " failed (" + httpErrorName(r.error) +
                 "): " + (errorBuffer[0] ? errorBuffer : curl_easy_strerror(c)));
    }
    return r;
}

HttpResponse notMade(const std::string& url) {
    debugLog("http GET " + url + " could not be set up");
    HttpResponse r;
    r.error = HttpError::transfer;
    return r;
}

} // namespace

// libcurl keeps raw pointers to the sink, the error buffer and the transfer itself, so a Transfer
// must not move while its easy handle lives. Holding it by unique_ptr keeps its address fixed when
// the vector grows or shifts.
struct CurlHttpClient::Transfer {
    DownloadHandle download;
    CURL* easy = nullptr;
    Sink sink;
    char error[CURL_ERROR_SIZE] = {};
};

CurlHttpClient::CurlHttpClient() {
    // If this fails multi_ stays null: start() then fails each download at once, and poll() does
    // nothing.
    if (globalInit()) multi_ = curl_multi_init();
    if (!multi_) debugLog("http: downloads are not available (libcurl could not start)");
}

CurlHttpClient::~CurlHttpClient() {
    // The easy handles must leave the multi handle before that is cleaned up. Downloads still in
    // flight are dropped without being finished.
    for (auto& t : transfers_) drop(*t);
    transfers_.clear();
    if (multi_) curl_multi_cleanup(static_cast<CURLM*>(multi_));
}

void CurlHttpClient::drop(Transfer& t) {
    if (!t.easy) return;
    curl_multi_remove_handle(static_cast<CURLM*>(multi_), t.easy);
    curl_easy_cleanup(t.easy);
    // The null marks the transfer as ended; poll() erases by it, and a second drop() returns
    // early.
    t.easy = nullptr;
}

HttpResponse CurlHttpClient::fetch(const std::string& url, const HttpOptions& options) {
    CURL* easy = globalInit() ? curl_easy_init() : nullptr;
    if (!easy) return notMade(url);
    Sink sink;
    char error[CURL_ERROR_SIZE] = {};
    HttpResponse r;
    if (configure(easy, url, options, sink, error)) {
        const CURLcode c = curl_easy_perform(easy);
        // Reads the status from the easy handle, so it has to come before the cleanup.
        r = responseFor(easy, c, sink, url, error);
    } else {
        r = notMade(url);
    }
    curl_easy_cleanup(easy);
    return r;
}

void CurlHttpClient::start(DownloadHandle download) {
    auto t = std::make_unique<Transfer>();
    t->download = download;
    t->easy = multi_ ? curl_easy_init() : nullptr;
    // Adding to the multi handle is the last condition, so in the failure branch the easy handle
    // was not added and needs only its own cleanup. The download is then finished inside start(),
    // without waiting for a poll().
    if (!t->easy || !configure(t->easy, download->url(), download->options(), t->sink, t->error) ||
        curl_easy_setopt(t->easy, CURLOPT_PRIVATE, t.get()) != CURLE_OK ||
        curl_multi_add_handle(static_cast<CURLM*>(multi_), t->easy) != CURLM_OK) {
        if (t->easy) curl_easy_cleanup(t->easy);
        download->finish(notMade(download->url()));
        return;
    }
    transfers_.push_back(std::move(t));
}

void CurlHttpClient::poll() {
    if (!multi_ || transfers_.empty()) return;
    auto* multi = static_cast<CURLM*>(multi_);
    // Nobody waits for these any more: stop them before they cost another byte.
    std::erase_if(transfers_, [this](const std::unique_ptr<Transfer>& t) {
        // A count of 1 means that only the transfer itself still holds the download.
        if (t->download.use_count() > 1) return false;
        drop(*t);
        return true;
    });
    int running = 0;
    curl_multi_perform(multi, &running);
    std::vector<std::pair<DownloadHandle, HttpResponse>> finished;
    int queued = 0;
    while (CURLMsg* m = curl_multi_info_read(multi, &queued)) {
        if (m->msg != CURLMSG_DONE) continue;
        Transfer* t = nullptr;
        curl_easy_getinfo(m->easy_handle, CURLINFO_PRIVATE, reinterpret_cast<char**>(&t));
        if (!t) continue;
        // The result is read from m before drop(), because removing the easy handle invalidates
        // the message. The copied download handle keeps the download alive after its transfer is
        // erased.
        finished.emplace_back(t->download, responseFor(t->easy, m->data.result, t->sink, t->download->url(), t->error));
        drop(*t);
    }
    std::erase_if(transfers_, [](const std::unique_ptr<Transfer>& t) { return t->easy == nullptr; });
    // Completed after the bookkeeping, so that nothing a completion does can disturb it.
    for (auto& [d, r] : finished) d->finish(std::move(r));
}

void CurlHttpClient::waitForActivity(int milliseconds) {
    if (!multi_ || transfers_.empty() || milliseconds <= 0) return;
    curl_multi_poll(static_cast<CURLM*>(multi_), nullptr, 0, milliseconds, nullptr);
}

} // namespace ld
