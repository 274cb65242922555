/*
 * Fetches text or whole files with one HTTP GET each, handing every received chunk to a callback
 * that stores it or ends the request by returning false. Both calls share the abort flag, which is
 * atomic so that another thread may set it during a request, and both leave the failure reason in
 * m_error, empty after success.
 */
#include "Refresher/HttpClient.h"

#include <cctype>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

#include "Platform/Http.h"

bool HttpClient::GetText(const wxString& url, std::string& body, size_t limit) {
    body.clear();
    plat::HttpRequest request;
    request.url = url.utf8_string();
    request.userAgent = m_userAgent;
    request.cancelled = [this] { return m_abort.load(); };
    request.onData = [&](const char* data, size_t n) {
        // Tested before appending, so body never exceeds limit: with a limit of 10 and 8 bytes
        // held, a chunk of 3 ends the request and the 8 bytes stay.
        if (body.size() + n > limit)
            return false;
        body.append(data, n);
        return true;
    };
    const plat::HttpResult result = plat::HttpGet(request);
    m_error = result.Ok() ? wxString() : result.message;
    return result.Ok();
}

bool HttpClient::Download(const wxString& url, const wxString& path, long long expected) {
    const int fd = ::open(path.utf8_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
        m_error = wxString::Format("Cannot create %s: %s", path, wxString::FromUTF8(std::strerror(errno)));
        return false;
    }
    long long written = 0;
    bool tooLarge = false;
    int lastPercent = -1;
    plat::HttpRequest request;
    request.url = url.utf8_string();
    request.userAgent = m_userAgent;
    request.cancelled = [this] { return m_abort.load(); };
    request.onData = [&](const char* data, size_t n) {
        if (written + static_cast<long long>(n) > expected) {
            tooLarge = true;
            return false;
        }
        // One write may take fewer bytes than asked or be interrupted by a signal, so the loop
        // goes on until the chunk is stored.
        while (n > 0) {
            const ssize_t w = ::write(fd, data, n);
            if (w < 0 && errno == EINTR)
                continue;
            if (w <= 0)
                return false;
            data += w;
            n -= static_cast<size_t>(w);
            written += w;
        }
        // 512 of 2048 bytes give 25. The test of expected avoids a division by zero.
        const int percent = expected > 0 ? static_cast<int>(written * 100 / expected) : 100;
        if (m_progress && percent != lastPercent) {
            lastPercent = percent;
            m_progress(percent);
        }
        return true;
    };
    const plat::HttpResult result = plat::HttpGet(request);
    bool ok = result.Ok();
    m_error = ok ? wxString() : result.message;
    if (tooLarge)
        m_error = "The file is larger than the update list says.";
    // Success is reported only once the data has been flushed; a failed flush turns a complete
    // transfer into a failure.
    if (ok && ::fsync(fd) != 0) {
        m_error = wxString::FromUTF8(std::strerror(errno));
        ok = false;
    }
    ::close(fd);
    return ok;
}

wxString JoinUrl(const wxString& folder, const wxString& name) {
    wxString base = folder;
    base.Replace("\\", "/");
    while (base.EndsWith("/"))
        base.RemoveLast();
    static const char* hex = "0123456789ABCDEF";
    std::string escaped;
    // Works on UTF-8 bytes: a space (0x20) becomes "%20". A slash in the name is encoded too, so
    // the name stays one path segment.
    for (unsigned char c : name.utf8_string()) {
        if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
            escaped += static_cast<char>(c);
        } else {
            escaped += '%';
            escaped += hex[c >> 4];
            escaped += hex[c & 15];
        }
    }
    return base + "/" + wxString::FromUTF8(escaped);
}
