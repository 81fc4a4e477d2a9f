// A tiny HTTP server on 127.0.0.1 for the client tests, on a port the system picks. It
// serves a table of routes from a thread of its own (the client's blocking GET runs on
// the test's thread meanwhile) and counts the connections it accepted.
//
// A route answers with a status, headers and a body; or never answers at all (the
// connection is held open until the server stops); or sends its body without announcing
// the length, ending it by closing the connection; or drips its body a byte at a time.
// Connections are served one after the other, so a dripping route holds up the next
// request until the client hangs up.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <map>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace ld::test {

class LoopbackServer {
public:
    struct Route {
        int status = 200;
        std::string body;
        std::string headers;      // extra header lines, each ending in "\r\n"
        bool neverAnswer = false; // read the request, then say nothing
        bool unannounced = false; // no Content-Length: the body ends when the connection does
        int dripMilliseconds = 0; // more than 0: the body goes a byte at a time, this far apart
    };

    LoopbackServer() {
        // Requests to loopback must not be sent to a proxy named in the environment.
        for (const char* v : {"http_proxy", "https_proxy", "HTTP_PROXY", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"})
            ::unsetenv(v);
        listen_ = ::socket(AF_INET, SOCK_STREAM, 0);
        if (listen_ < 0) throw std::runtime_error("socket failed");
        int one = 1;
        ::setsockopt(listen_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        addr.sin_port = 0;
        socklen_t len = sizeof addr;
        if (::bind(listen_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(listen_, 16) != 0 ||
            ::getsockname(listen_, reinterpret_cast<sockaddr*>(&addr), &len) != 0)
            throw std::runtime_error("cannot listen on loopback");
        port_ = ntohs(addr.sin_port);
        thread_ = std::thread([this] { serve(); });
    }
    ~LoopbackServer() {
        stop_ = true;
        thread_.join();
        for (int fd : held_) ::close(fd);
        ::close(listen_);
    }
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    void route(const std::string& path, Route r) {
        std::lock_guard lock(m_);
        routes_[path] = std::move(r);
    }
    // "http://127.0.0.1:PORT" followed by path.
    std::string url(const std::string& path = "") const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
    int connections() const { return connections_; }
    // Request paths in the order they arrived.
    std::vector<std::string> paths() const {
        std::lock_guard lock(m_);
        return paths_;
    }

private:
    void serve() {
        while (!stop_) {
            pollfd p{listen_, POLLIN, 0};
            if (::poll(&p, 1, 20) <= 0) continue;
            const int fd = ::accept(listen_, nullptr, nullptr);
            if (fd < 0) continue;
            ++connections_;
            handle(fd);
        }
    }

    // Reads up to the end of the request's headers; returns the request line's path.
    std::string readRequest(int fd) {
        std::string req;
        char buf[2048];
        while (req.find("\r\n\r\n") == std::string::npos && req.size() < 65536 && !stop_) {
            pollfd p{fd, POLLIN, 0};
            if (::poll(&p, 1, 20) <= 0) continue;
            const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
            if (n <= 0) break;
            req.append(buf, static_cast<size_t>(n));
        }
        const size_t a = req.find(' ');
        const size_t b = a == std::string::npos ? a : req.find(' ', a + 1);
        return b == std::string::npos ? std::string() : req.substr(a + 1, b - a - 1);
    }

    void handle(int fd) {
        const std::string path = readRequest(fd);
        Route r;
        bool known;
        {
            std::lock_guard lock(m_);
            paths_.push_back(path);
            auto it = routes_.find(path);
            known = it != routes_.end();
            if (known) r = it->second;
        }
        if (!known) r = Route{404, "no route", "", false, false};
        if (r.neverAnswer) {
            held_.push_back(fd);
            return;
        }
        std::string out = "HTTP/1.1 " + std::to_string(r.status) + " X\r\n" + r.headers;
        if (!r.unannounced) out += "Content-Length: " + std::to_string(r.body.size()) + "\r\n";
        out += "Connection: close\r\n\r\n";
        if (r.dripMilliseconds > 0) {
            bool open = sendAll(fd, out);
            for (size_t i = 0; open && i < r.body.size() && !stop_; ++i) {
                for (int waited = 0; waited < r.dripMilliseconds && !stop_; waited += 10) ::poll(nullptr, 0, 10);
                open = sendAll(fd, r.body.substr(i, 1));
            }
        } else {
            sendAll(fd, out + r.body);
        }
        ::shutdown(fd, SHUT_WR);
        ::close(fd);
    }

    // The client may hang up early (a body over its limit, a time limit): no SIGPIPE for
    // that, just false.
    static bool sendAll(int fd, const std::string& out) {
        for (size_t sent = 0; sent < out.size();) {
            const ssize_t n = ::send(fd, out.data() + sent, out.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) return false;
            sent += static_cast<size_t>(n);
        }
        return true;
    }

    int listen_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::atomic<int> connections_{0};
    mutable std::mutex m_;
    std::map<std::string, Route> routes_;
    std::vector<std::string> paths_;
    std::vector<int> held_; // server thread only, then the destructor
    std::thread thread_;
};

} // namespace ld::test
