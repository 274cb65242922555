#include "Platform/Exception.h"

#include <cstdio>

namespace plat {

namespace {

// The caption of error reports: the program's name, as the framework's own reports have it.
wxString ReportCaption() {
    return wxTheApp ? wxTheApp->GetAppDisplayName() : wxString();
}

} // namespace

int Exception::ReportError(UINT style) const {
    return ::MessageBox(GetErrorMessage(), ReportCaption(), style);
}

void ReportAndDelete(Exception* e) {
    if (!e)
        return;
    e->ReportError();
    e->Delete();
}

void ReportCurrentException() {
    // Reporting must not throw out of the boundary it protects; a failing report is written to stderr.
    try {
        try {
            throw;
        } catch (Exception* e) {
            ReportAndDelete(e);
        } catch (const Exception& e) {
            e.ReportError();
        } catch (const std::exception& e) {
            ::MessageBox(wxString::FromUTF8(e.what()), ReportCaption(), MB_OK | MB_ICONERROR);
        } catch (...) {
            ::MessageBox(wxString("An unexpected error occurred."), ReportCaption(), MB_OK | MB_ICONERROR);
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "error while reporting an error: %s\n", e.what());
    } catch (...) {
        std::fprintf(stderr, "error while reporting an error\n");
    }
}

void App::CallEventHandler(wxEvtHandler* handler, wxEventFunctor& functor, wxEvent& event) const {
    GuardedCall([&] { wxApp::CallEventHandler(handler, functor, event); });
}

bool App::OnExceptionInMainLoop() {
    ReportCurrentException();
    return true;
}

} // namespace plat
