// A small HTTP/1.1 server on 127.0.0.1 for tests: serves canned answers by path from a thread of its own.
#pragma once

#include <atomic>
#include <cstddef>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace suitetest {

class LoopbackHttpServer {
public:
    struct Response {
        int status = 200;
        std::string body;
        std::string contentType = "application/octet-stream";
        // Sends this many bytes of the body, then waits stallMs before the rest (the connection is dropped
        // when the client has gone). npos: no pause.
        size_t stallAfter = std::string::npos;
        int stallMs = 0;
        // Sends this many bytes of the body and closes the connection: a transfer cut short. npos: all.
        size_t cutAfter = std::string::npos;
    };

    // Listens on a free port of 127.0.0.1 at once.
    LoopbackHttpServer();
    ~LoopbackHttpServer();
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    // "http://127.0.0.1:<port>" followed by path.
    std::string Url(const std::string& path = "") const;
    int Port() const { return m_port; }

    // Answers requests for the path (query ignored). Several answers are given in turn, the last one again
    // for every further request. A path without answers gets 404 with "Error 404 - Not Found".
    void Serve(const std::string& path, const Response& response);
    void Serve(const std::string& path, const std::vector<Response>& responses);
    void Serve(const std::string& path, const std::string& body) { Serve(path, Response{200, body}); }

    // Request targets (path and query) in the order they came.
    std::vector<std::string> Requests() const;

    // A request as it came: method, target, header fields (names in lower case) and body.
    struct Request {
        std::string method;
        std::string target;
        std::map<std::string, std::string> headers;
        std::string body;
    };
    // Answers requests for the path by what the function makes of each (it runs on the server's thread);
    // replaces canned answers for the path.
    using Handler = std::function<Response(const Request&)>;
    void ServeWith(const std::string& path, Handler handler);
    // Every request with its header fields and body, in the order they came.
    std::vector<Request> FullRequests() const;

private:
    void Run();
    void Handle(int client);

    int m_listener = -1;
    int m_wake[2] = {-1, -1};
    int m_port = 0;
    std::atomic<bool> m_stop{false};
    mutable std::mutex m_lock;
    std::map<std::string, std::vector<Response>> m_routes;
    std::map<std::string, size_t> m_served;
    std::map<std::string, Handler> m_handlers;
    std::vector<std::string> m_requests;
    std::vector<Request> m_full;
    std::thread m_thread;
};

} // namespace suitetest
