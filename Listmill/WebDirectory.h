// What the online directory views share: the service addresses and keys kept in the settings, one request
// whose answer is bounded and which never holds up the windows, the answer's text, query values made safe for
// a URL, and the '|'-separated tables the directories answer with.
#pragma once

#include <string>
#include <string_view>
#include <vector>

class wxWindow;

#include <wx/string.h>

#include "Platform/Http.h"

namespace listmill {

// The directories and the geocoder are asked with this user agent.
inline constexpr const char* kDirectoryUserAgent = "Vantrel Agent";
// Where the addresses of the online services live (values named below); every one is empty until set up.
inline constexpr const char* kServicesKey = "Software\\Vantrel V5\\Listmill\\Settings";
inline constexpr const char* kGeocodeServerValue = "GeocodeServer";
inline constexpr const char* kRepeaterBookServerValue = "RepeaterBookServer";
inline constexpr const char* kRFinderServerValue = "RFinderServer";
inline constexpr const char* kRFinderRegistrationValue = "RFinderRegistration";
// The keyring service under which the geocoder's keys are kept (accounts "General" and "RepeaterBook") and
// the one under which the RFinder password is kept (account: the user's e-mail).
inline constexpr const char* kGeocodeKeyService = "Vantrel V5 geocoder";
inline constexpr const char* kRFinderPasswordService = "Vantrel V5 RFinder";
// An answer larger than this is refused rather than held in memory.
inline constexpr size_t kMaxAnswerBytes = 32u << 20;

// The start of a service's addresses from a setting: a host name (with an optional port) gets the scheme
// the service is spoken with; a setting that is already an http:// or https:// address is used as it is,
// without a trailing slash. Empty when the setting is empty.
std::string ServiceBase(const wxString& setting, const char* scheme);
// The setting of a service address (empty when not set up).
wxString ReadServiceSetting(const char* value);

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
    std::string userAgent = kDirectoryUserAgent;
    // The body of an error status is the answer too (faults come with status 500).
    bool keepErrorBody = false;
    // Disabled while the request runs, so that it cannot be asked again meanwhile.
    wxWindow* owner = nullptr;
    // A Cancel of the caller's own, looked at while the request runs; its window then stands for the
    // progress window, which is not shown.
    const bool* cancelled = nullptr;
};

// Runs the request on a worker thread while the window thread goes on with its event loop (the other
// windows stay usable); after kProgressAfterMs a progress window with Cancel stands over the wait, and
// Cancel ends the transfer at once (HttpError::Cancelled). The body (at most kMaxAnswerBytes) goes into
// body; a failure leaves it empty and a message for the user in the result, naming the service. Closing
// the program's main window meanwhile stops the request first. Window thread only.
plat::HttpResult FetchAnswer(const ServiceRequest& request, std::string& body);

// The message for an answer of the service that is not what was asked for (what: "repeaters", "places"...).
wxString UnreadableAnswerMessage(const wxString& service, const wxString& what);

// An answer's bytes as text: UTF-8 when they are valid UTF-8, else the ANSI code page.
wxString AnswerText(std::string_view bytes);

// A query value with every byte other than letters, digits, "-._~" and "," percent-encoded (a blank
// becomes %20), so that no value can add parameters of its own or end the query.
std::string EncodeQueryValue(std::string_view bytes);

// Rows of fields separated by delimiter, rows by line ends (LF, CRLF or CR). A field that starts with a
// double quote runs to the matching quote, a doubled quote inside standing for one, and may hold the
// delimiter and line ends. Empty lines make no row.
std::vector<std::vector<wxString>> ReadDelimitedTable(const wxString& text, wxUniChar delimiter);

// Field i of a row; empty when the row is shorter.
wxString FieldOf(const std::vector<wxString>& row, size_t i);

// The leading decimal digits of a text as a whole number (an optional sign first); 0 when there are none.
long LeadingNumber(const wxString& text);

} // namespace listmill
