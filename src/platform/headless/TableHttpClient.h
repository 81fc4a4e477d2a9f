// The headless HTTP client: answers from a table that the test (or the run) fills,
// keyed by the exact address, so a headless run never touches the network and plays
// the same way every time.
//
//   auto table = std::make_unique<TableHttpClient>();
//   table->answer("https://games.example/list.json", 200, R"([{"id":"3"}])", 2);
//   TableHttpClient* t = table.get();
//   engine.setHttpClient(std::move(table));
//   ...
//   EXPECT_EQ(t->requests().size(), 1u);
//
// - A download is done at the poll() numbered by its delay: delay 0 at the first poll
//   after the request (the frame's download step), delay n after n more polls.
// - A blocking GET answers at once; delays only count for downloads.
// - The size limit holds as it would on the network: a body longer than maxBytes is
//   HttpError::tooLarge. The time limits have no meaning here; a timeout is given by
//   fail(url, HttpError::timeout).
// - An address that is not in the table fails with HttpError::connect, as an unknown
//   host would, unless a server is set: then it is fetched from that server for real.
#pragma once

#include "core/Http.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace ld {

class CurlHttpClient;

class TableHttpClient : public HttpClient {
public:
    struct Answer {
        int status = 200;
        std::string body;
        HttpError error = HttpError::none; // not none: fail this way instead of answering
        int delayFrames = 0;               // polls after the first before a download is done
    };

    TableHttpClient();
    ~TableHttpClient() override;

    // Answers this exact address from now on (replacing an earlier answer).
    void answer(const std::string& url, int status, std::string body, int delayFrames = 0);
    void fail(const std::string& url, HttpError error, int delayFrames = 0);
    void set(const std::string& url, Answer a);
    void clear() { table_.clear(); }

    // Sends addresses missing from the table to this origin ("http://127.0.0.1:8080")
    // through the real client, keeping their path and query: the game's own addresses
    // then reach a test server. False (and nothing changes) for anything but an http or
    // https origin without a path. An empty origin turns it off again.
    bool setServer(const std::string& origin);
    const std::string& server() const { return server_; }

    // Waits until every download sent to the server has ended (each ends by its own time
    // limits), so that the next poll completes them: a headless run against a server then
    // takes one frame per download and repeats frame for frame. Table answers and their
    // delays are left alone.
    void finishServerDownloads();

    // Every address asked for, in order, refused ones excepted (they never get here).
    const std::vector<std::string>& requests() const { return requests_; }

    void poll() override;
    int pending() const override;

protected:
    HttpResponse fetch(const std::string& url, const HttpOptions& options) override;
    void start(DownloadHandle download) override;

private:
    HttpResponse respond(const Answer& a, const HttpOptions& options) const;
    std::string onServer(const std::string& url) const;

    std::map<std::string, Answer> table_;
    std::vector<std::string> requests_;
    struct Waiting {
        DownloadHandle download;
        HttpResponse response;
        int polls = 0;        // polls still to come before it is done
        DownloadHandle inner; // the real download, when it went to the server
    };
    std::vector<Waiting> waiting_;
    std::string server_;
    std::unique_ptr<CurlHttpClient> real_;
};

} // namespace ld
