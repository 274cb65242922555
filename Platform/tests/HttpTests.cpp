/*
 * Runs the HTTP client against a loopback server inside the test program and compares the error,
 * status, byte count and message of each result. Collect ties a request to a string that gathers
 * the body. Tests then change single fields of that request and send it again, so what an earlier
 * run left in the string matters to the next one.
 */
#include <gtest/gtest.h>

#include <string>

#include "Platform/Http.h"
#include "testing/HttpServer.h"

using plat::HttpError;
using plat::HttpGet;
using plat::HttpRequest;
using suitetest::LoopbackHttpServer;

namespace {

HttpRequest Collect(const std::string& url, std::string& body) {
    HttpRequest r;
    r.url = url;
    // The sink keeps a reference to body, so the string must outlive the request. Returning true
    // lets the transfer go on; false ends it with HttpError::Write.
    r.onData = [&body](const char* data, size_t size) {
        body.append(data, size);
        return true;
    };
    return r;
}

} // namespace

TEST(Http, GetsTheWholeBody) {
    LoopbackHttpServer server;
    std::string payload(200000, '\0');
    // As 7 is odd, i * 7 runs through all 256 byte values before it repeats, so zero bytes and
    // high bytes are in the body too.
    for (size_t i = 0; i < payload.size(); ++i)
        payload[i] = static_cast<char>(i * 7);
    server.Serve("/f.bin", payload);
    std::string body;
    const auto result = HttpGet(Collect(server.Url("/f.bin?tmp=1"), body));
    EXPECT_TRUE(result.Ok()) << result.message;
    EXPECT_EQ(result.status, 200);
    EXPECT_EQ(result.received, payload.size());
    EXPECT_EQ(body, payload);
    // The query reaches the server unchanged, although the answer was registered under the path
    // alone.
    EXPECT_EQ(server.Requests(), std::vector<std::string>{"/f.bin?tmp=1"});
}

TEST(Http, FailuresAreReportedNeverAsSuccess) {
    LoopbackHttpServer server;
    std::string body;
    auto result = HttpGet(Collect(server.Url("/missing"), body));
    EXPECT_EQ(result.error, HttpError::Status);
    EXPECT_EQ(result.status, 404);
    EXPECT_TRUE(body.empty());

    result = HttpGet(Collect("file:///etc/passwd", body));
    EXPECT_EQ(result.error, HttpError::Setup);
    EXPECT_TRUE(body.empty());

    int port = 0;
    {
        // Takes a port and gives it up at the end of the block, so that the request below finds
        // nobody listening there.
        LoopbackHttpServer gone;
        port = gone.Port();
    }
    result = HttpGet(Collect("http://127.0.0.1:" + std::to_string(port) + "/x", body));
    EXPECT_EQ(result.error, HttpError::Connect) << result.message;
    EXPECT_FALSE(result.message.empty());
}

TEST(Http, StallCancelAndRefusedData) {
    LoopbackHttpServer server;
    LoopbackHttpServer::Response slow{200, std::string(1000, 'a')};
    // The client gives up after 200 ms, well within the server's pause of 5000 ms, and keeps the
    // count of the 100 bytes that came before it.
    slow.stallAfter = 100;
    slow.stallMs = 5000;
    server.Serve("/slow", slow);
    std::string body;
    HttpRequest r = Collect(server.Url("/slow"), body);
    r.stallTimeoutMs = 200;
    auto result = HttpGet(r);
    EXPECT_EQ(result.error, HttpError::Timeout);
    EXPECT_EQ(result.received, 100u);
    // The message names the server that stopped sending.
    EXPECT_EQ(result.message, "The server 127.0.0.1 sent nothing for 0.2 seconds.");
    // A low-speed limit of more than nothing: too little is a stall as well.
    body.clear();
    r.lowSpeedBytes = 10000;
    result = HttpGet(r);
    EXPECT_EQ(result.error, HttpError::Timeout);
    EXPECT_EQ(result.message, "The server 127.0.0.1 sent less than 10000 bytes a second for 0.2 seconds.");
    r.lowSpeedBytes = 1;

    // The cancel condition reads this string: 100 bytes left from the run before would cancel the
    // request before anything arrived.
    body.clear();
    // Longer than the server's pause, so that the stall limit cannot end the transfer before the
    // cancel does.
    r.stallTimeoutMs = 30000;
    r.cancelled = [&body] { return body.size() >= 100; };
    result = HttpGet(r);
    EXPECT_EQ(result.error, HttpError::Cancelled);

    server.Serve("/ok", std::string("hello"));
    r = Collect(server.Url("/ok"), body);
    r.onData = [](const char*, size_t) { return false; };
    EXPECT_EQ(HttpGet(r).error, HttpError::Write);
}

TEST(Http, PostSendsTheBodyAndHeaderLinesAndCanKeepAnErrorBody) {
    LoopbackHttpServer server;
    std::string body(70000, 'x'); // larger than one read of the server
    body.replace(0, 5, "<?xml");
    server.ServeWith("/soap", [](const LoopbackHttpServer::Request& request) {
        // Status 500 is given only when all 70000 bytes arrived, so the checks for an error status
        // also prove the length of the body.
        return LoopbackHttpServer::Response{request.body.size() == 70000 ? 500 : 200, "<fault/>", "text/xml"};
    });
    std::string answer;
    HttpRequest request = Collect(server.Url("/soap"), answer);
    auto result = plat::HttpPost(request, body, {"Content-Type: text/xml", "SOAPAction: urn:x#getInfo"});
    EXPECT_EQ(result.error, HttpError::Status); // by default an error status is a failure, without its body
    EXPECT_TRUE(answer.empty());
    request.keepErrorBody = true;
    result = plat::HttpPost(request, body, {"Content-Type: text/xml", "SOAPAction: urn:x#getInfo"});
    EXPECT_TRUE(result.Ok()) << result.message;
    EXPECT_EQ(result.status, 500);
    EXPECT_EQ(answer, "<fault/>");
    const auto requests = server.FullRequests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[1].method, "POST");
    EXPECT_EQ(requests[1].body, body);
    // Looked up in lower case, though the line was sent as Content-Type: the server's record has
    // its header names in lower case.
    EXPECT_EQ(requests[1].headers.at("content-type"), "text/xml");
    EXPECT_EQ(requests[1].headers.at("soapaction"), "urn:x#getInfo");
}
