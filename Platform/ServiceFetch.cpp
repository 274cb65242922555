#include "Platform/ServiceFetch.h"

#include <atomic>
#include <chrono>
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

#include "Platform/ModelessWindow.h"

namespace plat {

namespace {

// What the wait and the worker share; the worker is joined before the wait returns.
struct Transfer {
    std::atomic<bool> cancel{false};
    std::string body;
    HttpResult result;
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
        ReachableBesideModal(this);
        Show();
        m_bar->Pulse();
    }
    void Pulse() { m_bar->Pulse(); }

private:
    wxGauge* m_bar = nullptr;
};

wxString FailureMessage(const ServiceRequest& request, const HttpResult& result) {
    const wxString server = wxURI(wxString::FromUTF8(request.url)).GetServer();
    switch (result.error) {
    case HttpError::Timeout:
        return wxString::Format("%s did not answer: its server %s sent nothing for %ld seconds.",
                                request.service, server, kServiceStallMs / 1000);
    case HttpError::Write:
        return wxString::Format("%s sent an answer larger than %u MB.", request.service,
                                unsigned(request.maxBytes >> 20));
    case HttpError::Cancelled:
        return result.message;
    default:
        return wxString::Format("%s could not be asked at its server %s.\n\n%s", request.service, server,
                                result.message);
    }
}

} // namespace

HttpResult FetchAnswer(const ServiceRequest& request, std::string& body) {
    body.clear();
    Transfer transfer;
    HttpRequest http;
    http.url = request.url;
    if (!request.userAgent.empty())
        http.userAgent = request.userAgent;
    http.connectTimeoutMs = kServiceStallMs;
    http.stallTimeoutMs = kServiceStallMs;
    http.keepErrorBody = request.keepErrorBody;
    http.cancelled = [&transfer] { return transfer.cancel.load(); };
    http.onData = [&transfer, &request](const char* data, size_t size) {
        if (transfer.body.size() + size > request.maxBytes)
            return false;
        transfer.body.append(data, size);
        return true;
    };

    std::thread worker([&transfer, &http, &request] {
        HttpResult result =
            request.postBody ? HttpPost(http, *request.postBody, request.headers) : HttpGet(http);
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

    HttpResult result = transfer.result;
    if (!result.Ok())
        result.message = FailureMessage(request, result);
    else
        body = std::move(transfer.body);
    return result;
}

wxString UnreadableAnswerMessage(const wxString& service, const wxString& what) {
    return wxString::Format("%s sent an answer that cannot be read: it is not a list of %s.", service, what);
}

} // namespace plat
