#include "Listmill/WebDirectory.h"

#include <atomic>
#include <chrono>
#include <climits>
#include <thread>

#include <wx/app.h>
#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/evtloop.h>
#include <wx/gauge.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/timer.h>
#include <wx/uri.h>
#include <wx/weakref.h>

#include "Platform/Ansi.h"
#include "Platform/ModelessWindow.h"
#include "Platform/Registry.h"

namespace listmill {

std::string ServiceBase(const wxString& setting, const char* scheme) {
    wxString base = setting;
    base.Trim(true).Trim(false);
    while (base.EndsWith("/"))
        base.RemoveLast();
    if (base.empty())
        return {};
    const wxString lower = base.Lower();
    if (lower.StartsWith("http://") || lower.StartsWith("https://"))
        return base.utf8_string();
    return std::string(scheme) + "://" + base.utf8_string();
}

wxString ReadServiceSetting(const char* value) {
    return plat::Registry::User().ReadString(kServicesKey, value).value_or(wxString());
}

namespace {

// What the wait and the worker share; the worker is joined before the wait returns.
struct Transfer {
    std::atomic<bool> cancel{false};
    std::string body;
    plat::HttpResult result;
    // Window thread only: the worker hands its result over through the event queue, which ends the wait's
    // loop.
    bool done = false;
    wxEventLoopBase* loop = nullptr;
};

// Vetoes the closing of the main window while a request runs (its windows are on the waiting stack) and
// stops the request; the window is closed once the wait is over.
struct CloseGuard {
    Transfer* transfer;
    bool asked = false;
    void OnClose(wxCloseEvent& event) {
        if (!event.CanVeto()) {
            event.Skip();
            return;
        }
        event.Veto();
        asked = true;
        transfer->cancel = true;
    }
};

// The progress window of a request: what is awaited, a moving bar and Cancel. Modeless and without a parent,
// so that the other windows stay usable.
class WaitWindow : public wxDialog {
public:
    WaitWindow(const wxString& service, std::atomic<bool>& cancel)
        : wxDialog(nullptr, wxID_ANY, service, wxDefaultPosition, wxDefaultSize, wxCAPTION) {
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(
            new wxStaticText(this, wxID_ANY, wxString::Format("%s: waiting for the answer...", service)),
            wxSizerFlags().Border(wxALL, 12));
        m_bar = new wxGauge(this, wxID_ANY, 100, wxDefaultPosition, wxSize(320, -1));
        sizer->Add(m_bar, wxSizerFlags().Expand().Border(wxLEFT | wxRIGHT, 12));
        sizer->Add(new wxButton(this, wxID_CANCEL), wxSizerFlags().Center().Border(wxALL, 12));
        SetSizerAndFit(sizer);
        Bind(
            wxEVT_BUTTON,
            [this, &cancel](wxCommandEvent&) {
                cancel = true;
                Hide();
            },
            wxID_CANCEL);
        CentreOnScreen();
        // A search dialog may be running modally while it asks (the location lookup): Cancel must answer.
        plat::ReachableBesideModal(this);
        Show();
        m_bar->Pulse();
    }
    void Pulse() { m_bar->Pulse(); }

private:
    wxGauge* m_bar = nullptr;
};

wxString FailureMessage(const ServiceRequest& request, const plat::HttpResult& result) {
    const wxString server = wxURI(wxString::FromUTF8(request.url)).GetServer();
    switch (result.error) {
    case plat::HttpError::Timeout:
        return wxString::Format("%s did not answer: its server %s sent nothing for %ld seconds.",
                                request.service, server, kServiceStallMs / 1000);
    case plat::HttpError::Write:
        return wxString::Format("%s sent an answer larger than %u MB.", request.service,
                                unsigned(kMaxAnswerBytes >> 20));
    case plat::HttpError::Cancelled:
        return result.message;
    default:
        return wxString::Format("%s could not be asked at its server %s.\n\n%s", request.service, server,
                                result.message);
    }
}

} // namespace

plat::HttpResult FetchAnswer(const ServiceRequest& request, std::string& body) {
    body.clear();
    Transfer transfer;
    plat::HttpRequest http;
    http.url = request.url;
    if (!request.userAgent.empty())
        http.userAgent = request.userAgent;
    http.connectTimeoutMs = kServiceStallMs;
    http.stallTimeoutMs = kServiceStallMs;
    http.keepErrorBody = request.keepErrorBody;
    http.cancelled = [&transfer] { return transfer.cancel.load(); };
    http.onData = [&transfer](const char* data, size_t size) {
        if (transfer.body.size() + size > kMaxAnswerBytes)
            return false;
        transfer.body.append(data, size);
        return true;
    };

    std::thread worker([&transfer, &http, &request] {
        plat::HttpResult result =
            request.postBody ? plat::HttpPost(http, *request.postBody, request.headers) : plat::HttpGet(http);
        wxTheApp->CallAfter([&transfer, result] {
            transfer.result = result;
            transfer.done = true;
            // Not necessarily the active loop: another request may wait inside this one's.
            if (transfer.loop)
                transfer.loop->ScheduleExit();
        });
    });

    const bool disableOwner = request.owner && request.owner->IsEnabled();
    if (disableOwner)
        request.owner->Disable();
    wxWeakRef<wxWindow> top = wxTheApp->GetTopWindow();
    CloseGuard guard{&transfer};
    if (top)
        top->Bind(wxEVT_CLOSE_WINDOW, &CloseGuard::OnClose, &guard);

    // A tick now and then shows the progress window when it is due, moves its bar and passes on a Cancel of
    // the caller's own.
    WaitWindow* progress = nullptr;
    const auto started = std::chrono::steady_clock::now();
    wxTimer tick;
    tick.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        if (request.cancelled && *request.cancelled)
            transfer.cancel = true;
        if (request.cancelled || transfer.cancel)
            return;
        if (progress)
            progress->Pulse();
        else if (std::chrono::steady_clock::now() - started >= std::chrono::milliseconds(kProgressAfterMs))
            progress = new WaitWindow(request.service, transfer.cancel);
    });
    tick.Start(100);
    // Until the worker's result is in: a loop that some other window's end quit early is run again.
    while (!transfer.done) {
        wxGUIEventLoop loop;
        transfer.loop = &loop;
        loop.Run();
    }
    transfer.loop = nullptr;
    tick.Stop();
    if (progress)
        progress->Destroy();
    worker.join();
    if (top)
        top->Unbind(wxEVT_CLOSE_WINDOW, &CloseGuard::OnClose, &guard);
    if (disableOwner)
        request.owner->Enable();
    if (guard.asked && top)
        top->CallAfter([window = top.get()] { window->Close(); });

    plat::HttpResult result = transfer.result;
    if (!result.Ok())
        result.message = FailureMessage(request, result);
    else
        body = std::move(transfer.body);
    return result;
}

wxString UnreadableAnswerMessage(const wxString& service, const wxString& what) {
    return wxString::Format("%s sent an answer that cannot be read: it is not a list of %s.", service, what);
}

wxString AnswerText(std::string_view bytes) {
    if (bytes.empty())
        return {};
    const wxString utf8 = wxString::FromUTF8(bytes.data(), bytes.size());
    if (!utf8.empty())
        return utf8;
    return plat::AnsiToString(bytes);
}

std::string EncodeQueryValue(std::string_view bytes) {
    static const char* const hex = "0123456789ABCDEF";
    std::string out;
    out.reserve(bytes.size());
    for (const char ch : bytes) {
        const auto c = static_cast<unsigned char>(ch);
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
            c == '.' || c == '_' || c == '~' || c == ',') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

std::vector<std::vector<wxString>> ReadDelimitedTable(const wxString& text, wxUniChar delimiter) {
    std::vector<std::vector<wxString>> rows;
    std::vector<wxString> row;
    wxString field;
    bool quoted = false;     // inside a quoted field
    bool rowStarted = false; // the current line holds something
    const auto endField = [&] {
        row.push_back(field);
        field.clear();
    };
    const auto endRow = [&] {
        if (rowStarted) {
            endField();
            rows.push_back(std::move(row));
        }
        row.clear();
        field.clear();
        rowStarted = false;
    };
    for (auto it = text.begin(); it != text.end(); ++it) {
        const wxUniChar c = *it;
        if (quoted) {
            if (c == '"') {
                auto next = it;
                ++next;
                if (next != text.end() && *next == '"') {
                    field += '"';
                    it = next;
                } else {
                    quoted = false;
                }
            } else {
                field += c;
            }
            continue;
        }
        if (c == '\r' || c == '\n') {
            endRow();
            continue;
        }
        rowStarted = true;
        if (c == delimiter)
            endField();
        else if (c == '"' && field.empty())
            quoted = true;
        else
            field += c;
    }
    endRow();
    return rows;
}

wxString FieldOf(const std::vector<wxString>& row, size_t i) {
    return i < row.size() ? row[i] : wxString();
}

long LeadingNumber(const wxString& text) {
    wxString t = text;
    t.Trim(false);
    size_t i = 0;
    bool negative = false;
    if (i < t.size() && (t[i] == '-' || t[i] == '+')) {
        negative = t[i] == '-';
        ++i;
    }
    long value = 0;
    for (; i < t.size() && t[i] >= '0' && t[i] <= '9'; ++i) {
        if (value > (LONG_MAX - 9) / 10)
            break;
        value = value * 10 + (t[i] - '0');
    }
    return negative ? -value : value;
}

} // namespace listmill
