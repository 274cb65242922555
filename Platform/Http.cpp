/*
 * Runs one blocking HTTP or HTTPS request at a time through libcurl. HttpGet and HttpPost both go
 * to Perform, which sets up a fresh handle and shares a Transfer on its own stack with the
 * callbacks. While curl_easy_perform runs, OnWrite hands the body to the caller and OnProgress
 * tests for cancel and stall; either can end the transfer by its return value. The flags they
 * leave in the Transfer then let Classify and the message code tell why libcurl stopped.
 */
#include "Platform/Http.h"

#include <algorithm>
#include <chrono>
#include <deque>
#include <utility>

#include <curl/curl.h>

namespace plat {

namespace {

// The static starts the library once per process, on the first call from whichever thread; later
// calls get the stored outcome, so a failed start is not tried again.
bool GlobalInit() {
    static const bool ok = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    return ok;
}

using Clock = std::chrono::steady_clock;

// State of one Perform call, reached by the callbacks through their user pointer. The flags are
// needed because libcurl gives the same code for a cancel and a stall.
struct Transfer {
    const HttpRequest* request = nullptr;
    uint64_t received = 0;
    bool cancelled = false;
    bool stalled = false;
    bool refused = false;
    Clock::time_point start = Clock::now();
    // Bytes received by each moment the transfer reported, back to the newest one a stall time ago.
    std::deque<std::pair<Clock::time_point, curl_off_t>> seen;
};

size_t OnWrite(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const size_t n = size * count;
    // Without a sink the bytes are counted and dropped. Returning 0 for a non-empty piece makes
    // libcurl stop with CURLE_WRITE_ERROR; the refused piece is not counted in received.
    if (t->request->onData && !t->request->onData(data, n)) {
        t->refused = true;
        return 0;
    }
    t->received += n;
    return n;
}

// The low-speed limit: fewer than lowSpeedBytes a second over the whole last stall time (nothing at all for
// the default of 1).
bool Stalled(Transfer& t, curl_off_t received) {
    const auto now = Clock::now();
    const auto window = std::chrono::milliseconds(t.request->stallTimeoutMs);
    t.seen.emplace_back(now, received);
    // Leaves at the front the newest sample that is at least a window old. With a report each
    // second and a window of 30 s, the sample of second 0 serves at second 30 and is dropped at
    // second 31.
    while (t.seen.size() > 1 && now - t.seen[1].first >= window)
        t.seen.pop_front();
    // No verdict until a whole window has been observed, so a slow start is not taken for a stall.
    if (now - t.start < window || now - t.seen.front().first < window)
        return false;
    const long rate = t.request->lowSpeedBytes;
    // At 100 bytes a second and 30000 ms, 100 * 30000 / 1000 = 3000 bytes are due. The floor of 1
    // matters when the division gives 0: silence still counts as a stall.
    const curl_off_t wanted =
        rate <= 1 ? 1 : std::max<curl_off_t>(1, rate * t.request->stallTimeoutMs / 1000);
    return received - t.seen.front().second < wanted;
}

int OnProgress(void* user, curl_off_t, curl_off_t received, curl_off_t, curl_off_t) {
    auto* t = static_cast<Transfer*>(user);
    // Cancel is asked first, so it wins when the transfer has stalled as well. Any non-zero return
    // makes libcurl stop with CURLE_ABORTED_BY_CALLBACK.
    if (t->request->cancelled && t->request->cancelled()) {
        t->cancelled = true;
        return 1;
    }
    if (Stalled(*t, received)) {
        t->stalled = true;
        return 1;
    }
    return 0;
}

// The host part of an address, for messages.
wxString HostOf(const char* url) {
    wxString host;
    CURLU* parsed = curl_url();
    char* part = nullptr;
    if (parsed && url && curl_url_set(parsed, CURLUPART_URL, url, 0) == CURLUE_OK &&
        curl_url_get(parsed, CURLUPART_HOST, &part, 0) == CURLUE_OK)
        host = wxString::FromUTF8(part);
    // The host string belongs to the caller and needs curl_free. Both calls accept null, so the
    // failure paths need no branch of their own.
    curl_free(part);
    curl_url_cleanup(parsed);
    return host;
}

// Maps libcurl's code to the caller's error; the Transfer's flags settle the two codes that the
// callbacks can cause.
HttpError Classify(CURLcode code, const Transfer& t) {
    switch (code) {
    case CURLE_OK:
        return HttpError::None;
    case CURLE_ABORTED_BY_CALLBACK:
        return t.cancelled ? HttpError::Cancelled : HttpError::Timeout;
    case CURLE_WRITE_ERROR:
        return t.refused ? HttpError::Write : HttpError::Other;
    case CURLE_OPERATION_TIMEDOUT:
        return HttpError::Timeout;
    case CURLE_HTTP_RETURNED_ERROR:
        return HttpError::Status;
    case CURLE_UNSUPPORTED_PROTOCOL:
    case CURLE_URL_MALFORMAT:
        return HttpError::Setup;
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_CONNECT:
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CACERT_BADFILE:
        return HttpError::Connect;
    default:
        return HttpError::Other;
    }
}

} // namespace

bool HttpAvailable() {
    return GlobalInit();
}

namespace {

HttpResult Perform(const HttpRequest& request, const std::string* body,
                   const std::vector<std::string>& headers) {
    HttpResult result;
    CURL* curl = GlobalInit() ? curl_easy_init() : nullptr;
    if (!curl) {
        result.error = HttpError::Setup;
        result.message = "The HTTP client could not be started.";
        return result;
    }
    Transfer t;
    t.request = &request;
    char errorText[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(curl, CURLOPT_URL, request.url.c_str());
    // Any other scheme, in the address or in a redirect, fails with CURLE_UNSUPPORTED_PROTOCOL,
    // which Classify turns into Setup.
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, body ? 0L : 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
    curl_slist* lines = nullptr;
    for (const std::string& line : headers)
        lines = curl_slist_append(lines, line.c_str());
    if (lines)
        curl_easy_setopt(curl, CURLOPT_HTTPHEADER, lines);
    if (body) {
        curl_easy_setopt(curl, CURLOPT_POST, 1L);
        // The explicit size lets the body contain zero bytes. libcurl keeps only the pointer to
        // the data, so the body must outlive curl_easy_perform.
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body->size()));
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body->data());
    }
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    // With this on, a status of 400 or above ends as CURLE_HTTP_RETURNED_ERROR and its body does
    // not reach OnWrite.
    curl_easy_setopt(curl, CURLOPT_FAILONERROR, request.keepErrorBody ? 0L : 1L);
    curl_easy_setopt(curl, CURLOPT_USERAGENT, request.userAgent.c_str());
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, request.connectTimeoutMs);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, OnWrite);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &t);
    // libcurl's progress reports are off by default; without this line OnProgress would not run,
    // and neither cancel nor the stall limit would work.
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, OnProgress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &t);

    const CURLcode code = curl_easy_perform(curl);
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &result.status);
    char* address = nullptr;
    curl_easy_getinfo(curl, CURLINFO_EFFECTIVE_URL, &address);
    // The address belongs to the handle, so the host is taken from it before the cleanup. After
    // redirects it names the last server, not the first.
    const wxString server = HostOf(address ? address : request.url.c_str());
    curl_easy_cleanup(curl);
    curl_slist_free_all(lines);

    result.error = Classify(code, t);
    result.received = t.received;
    if (!result.Ok()) {
        if (t.stalled) {
            const double seconds = request.stallTimeoutMs / 1000.0;
            const wxString stall = wxString::Format("%g %s", seconds, seconds == 1 ? "second" : "seconds");
            result.message = request.lowSpeedBytes <= 1
                                 ? wxString::Format("The server %s sent nothing for %s.", server, stall)
                                 : wxString::Format("The server %s sent less than %ld bytes a second for %s.",
                                                    server, request.lowSpeedBytes, stall);
        } else if (t.cancelled) {
            result.message = "Stopped by the user.";
        } else {
            // The buffer starts zeroed, so an empty one means libcurl wrote no detail and its
            // general text for the code is used.
            result.message = wxString::FromUTF8(*errorText ? errorText : curl_easy_strerror(code));
        }
    }
    return result;
}

} // namespace

HttpResult HttpGet(const HttpRequest& request) {
    return Perform(request, nullptr, {});
}

HttpResult HttpPost(const HttpRequest& request, const std::string& body,
                    const std::vector<std::string>& headers) {
    return Perform(request, &body, headers);
}

} // namespace plat
