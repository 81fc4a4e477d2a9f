/*
 * Runs HTTP GETs through the browser, either blocking in one call or beside the frames. A
 * background request is entered in the client's table and started on the page, which reads the
 * body in chunks and hands the result back through one exported function. That function looks the
 * client up by number and stores the answer; the next poll() takes it out of the table and
 * finishes the download. Client and request numbers together name a request on both sides, so
 * either side can drop one and ignore what comes late.
 */
#include "platform/web/FetchHttpClient.h"

#include "core/Log.h"

#include <emscripten.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace ld {

namespace {

// Clients by id: an answer that arrives after its client is gone finds nobody.
std::map<int, FetchHttpClient*>& clients() {
    static std::map<int, FetchHttpClient*> c;
    return c;
}
int nextClient = 1;

HttpResponse failed(HttpError e) {
    HttpResponse r;
    r.error = e;
    return r;
}

// Error codes between the page and the client.
HttpError errorFromCode(int code) {
    // These numbers must match those passed to done() in ld_http_start; its 4 lands in the
    // default.
    switch (code) {
    case 0: return HttpError::none;
    case 1: return HttpError::connect;
    case 2: return HttpError::timeout;
    case 3: return HttpError::tooLarge;
    default: return HttpError::transfer;
    }
}

} // namespace

// Starts a GET in the browser; the answer comes back through ld_http_answered.
// JavaScript, laid out by hand:
// clang-format off
EM_JS(void, ld_http_start, (int client, int id, const char* url, double maxBytes, double timeoutMs), {
    var requests = Module.ldRequests || (Module.ldRequests = {});
    var key = client + ':' + id;
    var abort = new AbortController();
    var timedOut = false;
    var timer = timeoutMs > 0 ? setTimeout(function() { timedOut = true; abort.abort(); }, timeoutMs) : 0;
    requests[key] = abort;
    var done = function(error, status, bytes) {
        // The timer goes first, even for a request already aborted, whose rejected promise still
        // ends up here.
        if (timer) clearTimeout(timer);
        if (!requests[key]) return; // aborted by the game
        delete requests[key];
        var ptr = 0;
        if (bytes && bytes.length) {
            // The copy belongs to ld_http_answered, which frees it.
            ptr = _malloc(bytes.length);
            HEAPU8.set(bytes, ptr);
        }
        Module._ld_http_answered(client, id, error, status, ptr, bytes ? bytes.length : 0);
    };
    fetch(UTF8ToString(url), { signal: abort.signal, redirect: 'follow', credentials: 'omit' })
        .then(function(response) {
            var reader = response.body ? response.body.getReader() : null;
            var chunks = [];
            var total = 0;
            var collect = function(step) {
                if (step.done) {
                    var all = new Uint8Array(total);
                    var at = 0;
                    chunks.forEach(function(c) { all.set(c, at); at += c.length; });
                    done(0, response.status, all);
                    return;
                }
                total += step.value.length;
                // Checked before the chunk is kept: with a limit of 1000, chunks of 600 and 500
                // stop at 1100, while exactly 1000 passes.
                if (total > maxBytes) {
                    abort.abort();
                    done(3, 0, null);
                    return;
                }
                chunks.push(step.value);
                return reader.read().then(collect);
            };
            // A response without a body stream is still an answer: its status with an empty body.
            if (!reader) return done(0, response.status, null);
            return reader.read().then(collect);
        })
        .catch(function(e) { done(timedOut ? 2 : (e && e.name === 'TypeError' ? 1 : 4), 0, null); });
});

EM_JS(void, ld_http_abort, (int client, int id), {
    var requests = Module.ldRequests || {};
    var key = client + ':' + id;
    if (requests[key]) {
        // The entry goes before the abort, so that the rejection it causes finds no key in done()
        // and reports nothing.
        var abort = requests[key];
        delete requests[key];
        abort.abort();
    }
});

// A synchronous GET on the main thread: the status (0 when nothing answered), the body
// in a buffer of the game's heap that the caller frees.
EM_JS(int, ld_http_get_now, (const char* url, std::uint8_t** body, int* length), {
    HEAP32[body >> 2] = 0;
    HEAP32[length >> 2] = 0;
    try {
        var xhr = new XMLHttpRequest();
        xhr.open('GET', UTF8ToString(url), false);
        // Bytes as they came: one character per byte.
        xhr.overrideMimeType('text/plain; charset=x-user-defined');
        xhr.send(null);
        var text = xhr.responseText || "";
        if (text.length) {
            var ptr = _malloc(text.length);
            // This charset maps bytes from 0x80 up to U+F780 and beyond, so the low eight bits
            // give the byte back: 0xE9 arrives as U+F7E9.
            for (var i = 0; i < text.length; i++) HEAPU8[ptr + i] = text.charCodeAt(i) & 0xff;
            HEAP32[body >> 2] = ptr;
            HEAP32[length >> 2] = text.length;
        }
        return xhr.status;
    } catch (e) {
        // Sending throws when the network fails; fetch() turns this 0 into a connect error.
        return 0;
    }
});

// clang-format on

FetchHttpClient::FetchHttpClient() : clientId_(nextClient++) { clients()[clientId_] = this; }

FetchHttpClient::~FetchHttpClient() {
    // Requests already answered have no entry on the page any more, so aborting them does nothing.
    // Downloads still in the table are dropped without finish().
    for (auto& [id, t] : transfers_) ld_http_abort(clientId_, id);
    clients().erase(clientId_);
}

HttpResponse FetchHttpClient::fetch(const std::string& url, const HttpOptions& options) {
    std::uint8_t* body = nullptr;
    int length = 0;
    const int status = ld_http_get_now(url.c_str(), &body, &length);
    HttpResponse r;
    if (status <= 0) {
        r = failed(HttpError::connect);
        // The size is checked only here, once the whole body has arrived, unlike the streamed
        // download.
        debugLog("http GET " + url + " failed (connect)");
    } else if (static_cast<std::size_t>(length) > options.maxBytes) {
        r = failed(HttpError::tooLarge);
    } else {
        r.status = status;
        r.body.assign(reinterpret_cast<const char*>(body), static_cast<std::size_t>(length));
    }
    std::free(body);
    return r;
}

void FetchHttpClient::start(DownloadHandle download) {
    static int nextId = 1;
    const int id = nextId++;
    const HttpOptions& o = download->options();
    // Entered before the request starts, so that its answer finds the entry. The page copies the
    // address during the call, so the pointer need not last longer.
    transfers_[id] = Transfer{download, std::nullopt};
    ld_http_start(clientId_, id, download->url().c_str(), static_cast<double>(o.maxBytes),
                  o.totalTimeoutSeconds > 0 ? o.totalTimeoutSeconds * 1000.0 : 0.0);
}

void FetchHttpClient::answered(int id, HttpResponse response) {
    auto it = transfers_.find(id);
    // poll() may have dropped the request meanwhile.
    if (it == transfers_.end()) return;
    if (!response.answered())
        debugLog("http GET " + it->second.download->url() + " failed (" + httpErrorName(response.error) + ")");
    it->second.answer = std::move(response);
}

void FetchHttpClient::poll() {
    std::vector<std::pair<DownloadHandle, HttpResponse>> finished;
    for (auto it = transfers_.begin(); it != transfers_.end();) {
        Transfer& t = it->second;
        // The answer is looked at first: a download that has one is finished even if the table
        // held its last handle.
        if (t.answer) {
            finished.emplace_back(std::move(t.download), std::move(*t.answer));
            it = transfers_.erase(it);
        } else if (t.download.use_count() == 1) {
            // Nobody waits for it any more.
            ld_http_abort(clientId_, it->first);
            it = transfers_.erase(it);
        } else {
            ++it;
        }
    }
    // Completed after the bookkeeping, so that nothing a completion does can disturb it.
    for (auto& [d, r] : finished) d->finish(std::move(r));
}

} // namespace ld

extern "C" EMSCRIPTEN_KEEPALIVE void ld_http_answered(int client, int id, int error, int status, std::uint8_t* body,
                                                      int length) {
    ld::HttpResponse r;
    r.error = ld::errorFromCode(error);
    if (r.answered()) {
        r.status = status;
        if (body && length > 0) r.body.assign(reinterpret_cast<const char*>(body), static_cast<std::size_t>(length));
    }
    // Freed whether or not the client still exists; the response has its own copy by now.
    std::free(body);
    auto& all = ld::clients();
    if (auto it = all.find(client); it != all.end()) it->second->answered(id, std::move(r));
}
