/*
 * Answers requests from a table first, then from a server if one is set, and otherwise with a
 * connect error. A blocking GET gets its response at once, while start() queues an entry that
 * poll() counts down or, for a server download, completes once the inner download is done. Both
 * record the address before looking it up. The caller's handle and the inner one are separate
 * downloads, joined only by the waiting entry.
 */
#include "platform/headless/TableHttpClient.h"

#include "platform/net/CurlHttpClient.h"

#include <algorithm>

namespace ld {

namespace {

// Where the host part of an accepted address ends (the path, query or fragment begins).
size_t pathStart(const std::string& url) {
    const size_t scheme = url.find("://");
    const size_t from = scheme == std::string::npos ? 0 : scheme + 3;
    const size_t end = url.find_first_of("/?#", from);
    return end == std::string::npos ? url.size() : end;
}

} // namespace

TableHttpClient::TableHttpClient() = default;
TableHttpClient::~TableHttpClient() = default;

void TableHttpClient::answer(const std::string& url, int status, std::string body, int delayFrames) {
    set(url, Answer{status, std::move(body), HttpError::none, delayFrames});
}

void TableHttpClient::fail(const std::string& url, HttpError error, int delayFrames) {
    set(url, Answer{0, {}, error, delayFrames});
}

void TableHttpClient::set(const std::string& url, Answer a) {
    // A negative delay counts as 0, so a download needs at least one poll.
    a.delayFrames = std::max(0, a.delayFrames);
    table_[url] = std::move(a);
}

bool TableHttpClient::setServer(const std::string& origin) {
    if (origin.empty()) {
        server_.clear();
        return true;
    }
    // Even a lone trailing slash is refused: onServer appends the request's path, which brings its
    // own slash.
    if (!isHttpUrl(origin) || pathStart(origin) != origin.size()) return false;
    server_ = origin;
    // The real client is kept when the server is changed or turned off, so downloads already sent
    // through it can still end.
    if (!real_) real_ = std::make_unique<CurlHttpClient>();
    return true;
}

std::string TableHttpClient::onServer(const std::string& url) const { return server_ + url.substr(pathStart(url)); }

HttpResponse TableHttpClient::respond(const Answer& a, const HttpOptions& options) const {
    HttpResponse r;
    // An error takes precedence over the size check, and a response with an error carries neither
    // status nor body.
    if (a.error != HttpError::none) {
        r.error = a.error;
    } else if (a.body.size() > options.maxBytes) {
        r.error = HttpError::tooLarge;
    } else {
        r.status = a.status;
        r.body = a.body;
    }
    return r;
}

HttpResponse TableHttpClient::fetch(const std::string& url, const HttpOptions& options) {
    requests_.push_back(url);
    if (auto it = table_.find(url); it != table_.end()) return respond(it->second, options);
    if (!server_.empty()) return real_->get(onServer(url), options);
    HttpResponse r;
    r.error = HttpError::connect;
    return r;
}

void TableHttpClient::start(DownloadHandle download) {
    const std::string& url = download->url();
    requests_.push_back(url);
    Waiting w;
    w.download = download;
    if (auto it = table_.find(url); it != table_.end()) {
        w.response = respond(it->second, download->options());
        // poll() decrements before it compares, hence the extra one: a delay of 2 gives 3 polls
        // and completes at the third.
        w.polls = it->second.delayFrames + 1;
    } else if (!server_.empty()) {
        const std::string target = onServer(url);
        w.inner = download->kind() == Download::Kind::image ? real_->getImage(target, download->options())
                                                            : real_->getText(target, download->options());
    } else {
        w.response.error = HttpError::connect;
        w.polls = 1;
    }
    waiting_.push_back(std::move(w));
}

void TableHttpClient::poll() {
    if (real_) real_->poll();
    std::vector<Waiting> ready, still;
    for (auto& w : waiting_) {
        // A count of 1 means only this entry still holds the download. Dropping the entry also
        // releases the inner handle, which is how the real client learns of it.
        if (w.download.use_count() == 1) continue; // abandoned: a real one stops at its next poll
        const bool done = w.inner ? w.inner->done : --w.polls <= 0;
        if (done && w.inner) w.response = w.inner->response();
        (done ? ready : still).push_back(std::move(w));
    }
    waiting_ = std::move(still);
    // Completing comes after waiting_ is rebuilt, so a completion that starts another download
    // appends to the settled list and does not disturb the loop above.
    for (auto& w : ready) w.download->finish(std::move(w.response));
}

void TableHttpClient::finishServerDownloads() {
    if (!real_) return;
    // This only brings the inner downloads to their end; the callers' downloads are completed by
    // the next poll(). Abandoned entries are not waited for.
    for (;;) {
        real_->poll();
        const bool waiting = std::any_of(waiting_.begin(), waiting_.end(), [](const Waiting& w) {
            return w.inner && !w.inner->done && w.download.use_count() > 1;
        });
        if (!waiting) return;
        real_->waitForActivity(100);
    }
}

int TableHttpClient::pending() const { return static_cast<int>(waiting_.size()); }

} // namespace ld
