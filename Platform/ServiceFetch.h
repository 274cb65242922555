// One request to an online service that never holds up the windows: the transfer runs on a worker thread
// while the window thread goes on, a progress window with Cancel stands over a wait that lasts, a server that
// stops sending is given up, and the messages for the user name the service.
#pragma once

#include <string>
#include <vector>

#include <wx/string.h>

#include "Platform/Http.h"

class wxWindow;

namespace plat {

// The online services are asked with this user agent.
inline constexpr const char* kServiceUserAgent = "Vantrel Agent";
// An answer larger than this is refused rather than held in memory.
inline constexpr size_t kMaxAnswerBytes = 32u << 20;
// A service that sends nothing for this long is given up, with a message naming it and its server.
inline constexpr long kServiceStallMs = 30000;
// A request that takes longer than this shows a progress window with Cancel.
inline constexpr int kProgressAfterMs = 500;

// One request to an online service.
struct ServiceRequest {
    wxString service; // the service's name, for the progress window and the messages
    std::string url;
    // POST of this body with the header lines when set, else GET.
    const std::string* postBody = nullptr;
    std::vector<std::string> headers;
    // Empty: the HTTP client's own.
    std::string userAgent = kServiceUserAgent;
    // The body of an error status is the answer too (faults come with status 500).
    bool keepErrorBody = false;
    // A larger answer is refused (HttpError::Write).
    size_t maxBytes = kMaxAnswerBytes;
    // Disabled while the request runs, so that it cannot be asked again meanwhile.
    wxWindow* owner = nullptr;
    // A Cancel of the caller's own, looked at while the request runs; its window then stands for the
    // progress window, which is not shown.
    const bool* cancelled = nullptr;
};

// Runs the request on a worker thread while the window thread goes on with its event loop (the other
// windows stay usable); after kProgressAfterMs a progress window with Cancel stands over the wait, and
// Cancel ends the transfer at once (HttpError::Cancelled). The body (at most request.maxBytes) goes into
// body; a failure leaves it empty and a message for the user in the result, naming the service. Closing
// the program's main window meanwhile stops the request first. Window thread only.
HttpResult FetchAnswer(const ServiceRequest& request, std::string& body);

// The message for an answer of the service that is not what was asked for (what: "repeaters", "places"...).
wxString UnreadableAnswerMessage(const wxString& service, const wxString& what);

} // namespace plat
