// A synchronous HTTP(S) client: GET with time-outs, progress and cancel.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <wx/string.h>

namespace plat {

enum class HttpError {
    None,
    Setup,     // the client could not be prepared, or the address is not http:// or https://
    Connect,   // no connection (name not resolved, refused, TLS or certificate failure)
    Timeout,   // no connection in time, or no data for the stall time
    Status,    // the server answered with a status other than 2xx
    Cancelled, // the caller's cancel test said so
    Write,     // the caller's data sink refused the data
    Other,     // anything else (connection broken, bad answer)
};

struct HttpRequest {
    std::string url;
    std::string userAgent = "Vantrel V5";
    long connectTimeoutMs = 15000;
    // The low-speed limit: the transfer gives up (Timeout) when fewer than lowSpeedBytes a second have
    // arrived over the last stallTimeoutMs (with the default of 1: nothing at all), as from a server that
    // stopped sending; the result's message then names the server.
    long stallTimeoutMs = 30000;
    long lowSpeedBytes = 1;
    // Each piece of the body in order; false stops the transfer (Write). Not called for an error status.
    std::function<bool(const char* data, size_t size)> onData;
    // Asked between pieces; true stops the transfer (Cancelled).
    std::function<bool()> cancelled;
    // The body of an error status goes to onData too and the status alone is no failure (SOAP sends its
    // faults with status 500); the caller reads status.
    bool keepErrorBody = false;
};

struct HttpResult {
    HttpError error = HttpError::None;
    long status = 0;       // the HTTP status, 0 when none came
    uint64_t received = 0; // body bytes handed to onData
    wxString message;      // what went wrong, for logs
    bool Ok() const { return error == HttpError::None; }
};

// True when the client can be used (its library started).
bool HttpAvailable();

// GET over http:// or https:// only, certificate checks on, at most five redirects (to http or https).
// Safe from any thread; each call uses its own connection.
HttpResult HttpGet(const HttpRequest& request);

// POST of body with extra header lines ("Name: value"), otherwise as HttpGet (redirects are not followed,
// since a body cannot be sent again safely).
HttpResult HttpPost(const HttpRequest& request, const std::string& body,
                    const std::vector<std::string>& headers);

} // namespace plat
