// The updater's downloads over the suite's HTTP client: the list as text, files to disk with progress
// reports and a way to stop.
#pragma once

#include <atomic>
#include <functional>
#include <string>

#include <wx/string.h>

class HttpClient {
public:
    // Called on the downloading thread with the percent done.
    using Progress = std::function<void(int percent)>;

    void SetUserAgent(const std::string& agent) { m_userAgent = agent; }
    void SetProgress(Progress progress) { m_progress = std::move(progress); }
    // While set, a running request stops soon.
    void SetAbort(bool abort) { m_abort = abort; }

    // GET: the whole body (at most limit bytes); false on any failure, the reason in LastErrorText().
    bool GetText(const wxString& url, std::string& body, size_t limit = 16 << 20);
    // GET into a new file at path (created or emptied, flushed to disk); the percent reported is of
    // expected bytes, and a body larger than that ends the request. False on any failure; the file may then
    // hold part of the body.
    bool Download(const wxString& url, const wxString& path, long long expected);

    const wxString& LastErrorText() const { return m_error; }

private:
    std::string m_userAgent;
    Progress m_progress;
    std::atomic<bool> m_abort{false};
    wxString m_error;
};

// The address of a name in a folder on the server: the folder (backslashes read as slashes) and the name,
// percent-encoded, joined by one slash.
wxString JoinUrl(const wxString& folder, const wxString& name);
