// A loopback HTTP/1.1 server for the updater's tests: it serves the files it is given by path (the query is
// ignored for matching), records every request, and can hold a reply back until told to go on.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace refreshertest {

// Accepts connections on one thread and answers each on a thread of its own, so a held reply does
// not block the others. The files, the held path, the request log and the list of answer threads
// are shared under m_lock. Tests can therefore change what is served, hold or release a reply and
// read the log while clients are connected.
class HttpTestServer {
public:
    // The port is left at 0, so the system picks a free one, which getsockname then reads back.
    // The socket listens before the constructor returns, so a client may connect at once.
    HttpTestServer() {
        m_listen = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(m_listen, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        socklen_t len = sizeof addr;
        ::getsockname(m_listen, reinterpret_cast<sockaddr*>(&addr), &len);
        m_port = ntohs(addr.sin_port);
        ::listen(m_listen, 16);
        (void)!::pipe(m_wake);
        m_thread = std::thread([this] { Run(); });
    }

    // The order matters: held replies are freed first, m_stop is set before the pipe wakes the
    // accept loop, and that loop is joined before the answer threads are collected, as it alone
    // adds to them.
    ~HttpTestServer() {
        Release();
        m_stop = true;
        (void)!::write(m_wake[1], "x", 1);
        m_thread.join();
        std::vector<std::thread> answers;
        {
            // The threads are moved out under the lock but joined without it, because an answer
            // still needs m_lock to finish.
            std::lock_guard<std::mutex> g(m_lock);
            answers.swap(m_answers);
        }
        for (std::thread& t : answers)
            t.join();
        ::close(m_listen);
        ::close(m_wake[0]);
        ::close(m_wake[1]);
    }

    std::string Base() const { return "http://127.0.0.1:" + std::to_string(m_port); }

    // The path starts with "/" and has no query; serving it again replaces the body for later
    // replies.
    void Serve(const std::string& path, const std::string& body) {
        std::lock_guard<std::mutex> g(m_lock);
        m_files[path] = body;
    }

    // Replies to this path wait until Release() (or the server ends).
    void Hold(const std::string& path) {
        // One path is held at a time, and a new call replaces the earlier one.
        std::lock_guard<std::mutex> g(m_lock);
        m_held = path;
        m_stopHeld = false;
    }
    void Release() {
        std::lock_guard<std::mutex> g(m_lock);
        m_stopHeld = true;
        m_held.clear();
        m_released.notify_all();
    }

    std::vector<std::string> Requests() {
        std::lock_guard<std::mutex> g(m_lock);
        return m_requests;
    }
    // Whether a request for this path (query ignored) came in.
    bool WasRequested(const std::string& path) {
        // Works on a copy of the log, so the lock is not kept during the search; "/a.so?x=1"
        // matches "/a.so".
        for (const std::string& r : Requests())
            if (r.substr(0, r.find('?')) == path)
                return true;
        return false;
    }

private:
    void Run() {
        while (!m_stop) {
            // Waits without a time limit on both the socket and the pipe; without the pipe, the
            // destructor's join could wait forever.
            pollfd fds[2] = {{m_listen, POLLIN, 0}, {m_wake[0], POLLIN, 0}};
            if (::poll(fds, 2, -1) <= 0 || fds[1].revents)
                continue;
            const int c = ::accept4(m_listen, nullptr, nullptr, SOCK_CLOEXEC);
            if (c >= 0) {
                std::lock_guard<std::mutex> g(m_lock);
                m_answers.emplace_back([this, c] { Answer(c); });
            }
        }
    }

    void Answer(int c) {
        std::string request;
        char buffer[4096];
        // Reads up to the blank line that ends the headers, which may take several receives; a
        // request body is not read.
        while (request.find("\r\n\r\n") == std::string::npos) {
            const ssize_t n = ::recv(c, buffer, sizeof buffer, 0);
            if (n <= 0)
                break;
            request.append(buffer, static_cast<size_t>(n));
        }
        // For "GET /a.so?x=1 HTTP/1.1" start is 4 and the next space is at 13, giving the 9
        // characters of the target.
        const size_t start = request.find(' ') + 1;
        const std::string target = request.substr(start, request.find(' ', start) - start);
        const std::string path = target.substr(0, target.find('?'));
        std::string reply;
        {
            std::unique_lock<std::mutex> g(m_lock);
            // Logged before the wait, so a test can see that a held request has arrived. The file
            // is looked up after it, so content served meanwhile is what goes out.
            m_requests.push_back(target);
            m_released.wait(g, [&] { return m_held != path || m_stopHeld; });
            const auto found = m_files.find(path);
            if (found == m_files.end()) {
                reply = "HTTP/1.1 404 Not Found\r\nContent-Length: 9\r\nConnection: close\r\n\r\nNot found";
            } else {
                reply = "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(found->second.size()) +
                        "\r\nConnection: close\r\n\r\n" + found->second;
            }
        }
        size_t sent = 0;
        while (sent < reply.size()) {
            // May send only part, hence the loop. MSG_NOSIGNAL turns a client's early close into
            // an error return instead of a signal that would end the test process.
            const ssize_t n = ::send(c, reply.data() + sent, reply.size() - sent, MSG_NOSIGNAL);
            if (n <= 0)
                break;
            sent += static_cast<size_t>(n);
        }
        ::close(c);
    }

    int m_listen = -1;
    int m_wake[2] = {-1, -1};
    int m_port = 0;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
    std::vector<std::thread> m_answers;
    std::mutex m_lock;
    std::condition_variable m_released;
    std::string m_held;
    bool m_stopHeld = false;
    std::map<std::string, std::string> m_files;
    std::vector<std::string> m_requests;
};

} // namespace refreshertest
