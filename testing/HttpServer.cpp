/*
 * Answers HTTP requests on a loopback socket from a single thread, one connection at a time. The
 * constructor opens the listener and starts Run, which passes each accepted client to Handle and
 * closes it afterwards. Handle reads one request, records it, picks an answer and sends it whole,
 * cut short or with a pause. Routes, handlers and records are shared with the calling threads
 * under m_lock, while m_stop and the m_wake pipe bring the thread to an end.
 */
#include "testing/HttpServer.h"

#include <cctype>
#include <cerrno>
#include <chrono>
#include <stdexcept>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace suitetest {

namespace {

const char* Reason(int status) {
    switch (status) {
    case 200:
        return "OK";
    case 404:
        return "Not Found";
    case 500:
        return "Internal Server Error";
    default:
        return "Status";
    }
}

// Loops because send may take only part of the data. MSG_NOSIGNAL turns a connection closed by the
// client into an error return; without it SIGPIPE would by default kill the test process.
bool SendAll(int fd, const char* p, size_t n) {
    while (n > 0) {
        const ssize_t w = ::send(fd, p, n, MSG_NOSIGNAL);
        if (w < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        p += w;
        n -= static_cast<size_t>(w);
    }
    return true;
}

} // namespace

LoopbackHttpServer::LoopbackHttpServer() {
    m_listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // The zeroed address leaves the port at 0, so the kernel picks a free one, and getsockname
    // reads it back for m_port.
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    if (m_listener < 0 || ::bind(m_listener, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
        ::listen(m_listener, 16) != 0 ||
        ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&addr), &len) != 0 ||
        ::pipe2(m_wake, O_CLOEXEC) != 0)
        throw std::runtime_error("loopback HTTP server cannot listen");
    m_port = ntohs(addr.sin_port);
    // Started last, because Run uses the listener and the pipe without a lock.
    m_thread = std::thread([this] { Run(); });
}

LoopbackHttpServer::~LoopbackHttpServer() {
    // The flag is set before the byte is written, so the woken thread finds it true. The byte is
    // never read: the pipe stays readable and wakes any later poll as well. The descriptors are
    // closed only after the join, when the thread no longer uses them.
    m_stop = true;
    if (::write(m_wake[1], "x", 1) < 0) {
        // the thread also sees m_stop at its next wake-up
    }
    if (m_thread.joinable())
        m_thread.join();
    ::close(m_listener);
    ::close(m_wake[0]);
    ::close(m_wake[1]);
}

std::string LoopbackHttpServer::Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(m_port) + path;
}

void LoopbackHttpServer::Serve(const std::string& path, const Response& response) {
    Serve(path, std::vector<Response>{response});
}

void LoopbackHttpServer::Serve(const std::string& path, const std::vector<Response>& responses) {
    std::lock_guard<std::mutex> guard(m_lock);
    // Handle prefers a handler to canned answers, so an old one has to go. Setting the count to 0
    // makes the new list start from its first answer.
    m_handlers.erase(path);
    m_routes[path] = responses;
    m_served[path] = 0;
}

void LoopbackHttpServer::ServeWith(const std::string& path, Handler handler) {
    std::lock_guard<std::mutex> guard(m_lock);
    m_routes.erase(path);
    m_handlers[path] = std::move(handler);
}

std::vector<LoopbackHttpServer::Request> LoopbackHttpServer::FullRequests() const {
    std::lock_guard<std::mutex> guard(m_lock);
    return m_full;
}

std::vector<std::string> LoopbackHttpServer::Requests() const {
    std::lock_guard<std::mutex> guard(m_lock);
    return m_requests;
}

void LoopbackHttpServer::Run() {
    while (!m_stop) {
        // This poll has no timeout; without the pipe an idle server would not notice m_stop.
        pollfd fds[2] = {{m_listener, POLLIN, 0}, {m_wake[0], POLLIN, 0}};
        if (::poll(fds, 2, -1) < 0 && errno != EINTR)
            return;
        if (m_stop)
            return;
        if (fds[0].revents & POLLIN) {
            const int client = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
            if (client >= 0) {
                Handle(client);
                ::close(client);
            }
        }
    }
}

void LoopbackHttpServer::Handle(int client) {
    std::string head;
    char piece[4096];
    // The header block may arrive in several pieces, and the last piece may already hold the start
    // of the body. Five seconds of silence or a closed connection ends the request unanswered and
    // unrecorded.
    while (head.find("\r\n\r\n") == std::string::npos && head.size() < 65536) {
        pollfd fd{client, POLLIN, 0};
        if (::poll(&fd, 1, 5000) <= 0)
            return;
        const ssize_t n = ::recv(client, piece, sizeof piece, 0);
        if (n <= 0)
            return;
        head.append(piece, static_cast<size_t>(n));
    }
    const size_t sp1 = head.find(' ');
    const size_t sp2 = head.find(' ', sp1 + 1);
    if (sp1 == std::string::npos || sp2 == std::string::npos)
        return;
    Request request;
    request.method = head.substr(0, sp1);
    request.target = head.substr(sp1 + 1, sp2 - sp1 - 1);
    const std::string& target = request.target;
    // "/a?x=1" is looked up as "/a"; without a query, find gives npos and substr keeps the whole
    // target.
    const std::string path = target.substr(0, target.find('?'));
    const size_t headEnd = head.find("\r\n\r\n");
    // Starts behind the request line. The last field ends at headEnd itself, so the next start is
    // headEnd + 2 and the loop stops; a request without fields starts there and skips the loop.
    for (size_t line = head.find("\r\n") + 2; line < headEnd;) {
        const size_t end = head.find("\r\n", line);
        const std::string field = head.substr(line, end - line);
        const size_t colon = field.find(':');
        if (colon != std::string::npos) {
            std::string name = field.substr(0, colon);
            for (char& c : name)
                c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            const size_t value = field.find_first_not_of(' ', colon + 1);
            // A repeated field name keeps its last value.
            request.headers[name] = value == std::string::npos ? std::string() : field.substr(value);
        }
        line = end + 2;
    }
    request.body = head.substr(headEnd + 4);
    const auto length = request.headers.find("content-length");
    // The leading "0" lets an empty or non-numeric value read as 0 where stoul would throw; "12"
    // becomes "012", still 12 in base 10.
    const size_t want = length == request.headers.end() ? 0 : std::stoul("0" + length->second);
    while (request.body.size() < want && want < (1u << 24)) {
        pollfd fd{client, POLLIN, 0};
        if (::poll(&fd, 1, 5000) <= 0)
            return;
        const ssize_t n = ::recv(client, piece, sizeof piece, 0);
        if (n <= 0)
            return;
        request.body.append(piece, static_cast<size_t>(n));
    }

    Response r{404, "<html><body>Error 404 - Not Found</body></html>", "text/html"};
    Handler handler;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        // Recorded before anything is sent, so a client that has its answer already finds its
        // request in Requests().
        m_requests.push_back(target);
        m_full.push_back(request);
        auto with = m_handlers.find(path);
        // The handler is copied here and called after the lock is released, so it may itself call
        // Serve or Requests without a deadlock.
        if (with != m_handlers.end())
            handler = with->second;
        auto it = m_routes.find(path);
        if (!handler && it != m_routes.end() && !it->second.empty()) {
            size_t& served = m_served[path];
            // With two answers, successive requests take index 0, 1, 1 and so on, because the
            // index stops at the last one.
            r = it->second[std::min(served, it->second.size() - 1)];
            ++served;
        }
    }
    if (handler)
        r = handler(request);
    const std::string header = "HTTP/1.1 " + std::to_string(r.status) + " " + Reason(r.status) +
                               "\r\nContent-Type: " + r.contentType +
                               "\r\nContent-Length: " + std::to_string(r.body.size()) +
                               "\r\nConnection: close\r\n\r\n";
    if (!SendAll(client, header.data(), header.size()))
        return;
    // Content-Length already named the full size: a 10-byte body with cutAfter 4 announces 10 and
    // delivers 4. A cut takes precedence over a pause.
    if (r.cutAfter < r.body.size()) {
        SendAll(client, r.body.data(), r.cutAfter);
        return;
    }
    // The default npos is clamped to the body size, so everything goes out here and the pause is
    // skipped.
    const size_t first = std::min(r.stallAfter, r.body.size());
    if (!SendAll(client, r.body.data(), first))
        return;
    if (first < r.body.size()) {
        // Wait, but wake up for shutdown; then send the rest unless the client went away.
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(r.stallMs);
        while (!m_stop && std::chrono::steady_clock::now() < until) {
            pollfd fds[2] = {{m_wake[0], POLLIN, 0}, {client, POLLIN, 0}};
            ::poll(fds, 2, 20);
            if (fds[1].revents & (POLLIN | POLLHUP | POLLERR)) {
                char c;
                // A result of 0 means an orderly close by the client. Other outcomes let the wait
                // go on, and a stray byte is dropped.
                if (::recv(client, &c, 1, MSG_DONTWAIT) == 0)
                    return; // the client closed the connection
            }
        }
        SendAll(client, r.body.data() + first, r.body.size() - first);
    }
}

} // namespace suitetest
