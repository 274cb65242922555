#include "Refresher/HttpClient.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include <fcntl.h>
#include <unistd.h>

#include <curl/curl.h>

namespace {

constexpr long kConnectTimeoutSeconds = 30;
constexpr long kStallSeconds = 60;

struct Transfer {
    std::function<bool(const char*, size_t)>* sink;
    HttpClient::Progress* progress;
    std::atomic<bool>* abort;
    int lastPercent = -1;
};

size_t OnData(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    return (*t->sink)(data, size * count) ? size * count : 0;
}

int OnProgress(void* user, curl_off_t total, curl_off_t done, curl_off_t, curl_off_t) {
    auto* t = static_cast<Transfer*>(user);
    if (*t->abort)
        return 1;
    if (*t->progress && total > 0) {
        const int percent = static_cast<int>(done * 100 / total);
        if (percent != t->lastPercent) {
            t->lastPercent = percent;
            (*t->progress)(percent);
        }
    }
    return 0;
}

struct CurlInit {
    CurlInit() { curl_global_init(CURL_GLOBAL_DEFAULT); }
};

} // namespace

HttpClient::HttpClient() {
    static CurlInit init;
}

HttpClient::~HttpClient() = default;

bool HttpClient::Perform(const wxString& url, std::function<bool(const char*, size_t)> sink) {
    m_error.clear();
    std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), curl_easy_cleanup);
    if (!curl) {
        m_error = "The HTTP client could not be started.";
        return false;
    }
    Transfer t{&sink, &m_progress, &m_abort};
    char errorBuffer[CURL_ERROR_SIZE] = {};
    const std::string address(url.utf8_string());
    CURL* c = curl.get();
    curl_easy_setopt(c, CURLOPT_URL, address.c_str());
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, errorBuffer);
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(c, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(c, CURLOPT_FAILONERROR, 1L);
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, kConnectTimeoutSeconds);
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, kStallSeconds);
    if (!m_userAgent.empty())
        curl_easy_setopt(c, CURLOPT_USERAGENT, m_userAgent.c_str());
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, OnData);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &t);
    curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, OnProgress);
    curl_easy_setopt(c, CURLOPT_XFERINFODATA, &t);
    const CURLcode code = curl_easy_perform(c);
    if (code == CURLE_OK)
        return true;
    m_error = wxString::FromUTF8(errorBuffer[0] ? errorBuffer : curl_easy_strerror(code));
    if (m_error.empty())
        m_error = "The request failed.";
    return false;
}

bool HttpClient::GetText(const wxString& url, std::string& body, size_t limit) {
    body.clear();
    return Perform(url, [&](const char* data, size_t n) {
        if (body.size() + n > limit)
            return false;
        body.append(data, n);
        return true;
    });
}

bool HttpClient::Download(const wxString& url, const wxString& path, long long limit) {
    const int fd = ::open(path.utf8_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
        m_error = wxString::Format("Cannot create %s: %s", path, wxString::FromUTF8(std::strerror(errno)));
        return false;
    }
    long long written = 0;
    bool ok = Perform(url, [&](const char* data, size_t n) {
        if (written + static_cast<long long>(n) > limit)
            return false;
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
        return true;
    });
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
    wxString escaped;
    for (const wxString& part : wxSplit(name, '/', '\0')) {
        const std::string raw(part.utf8_string());
        char* e = curl_easy_escape(nullptr, raw.c_str(), static_cast<int>(raw.size()));
        if (!escaped.empty())
            escaped += "/";
        escaped += wxString::FromUTF8(e ? e : "");
        curl_free(e);
    }
    return base + "/" + escaped;
}
