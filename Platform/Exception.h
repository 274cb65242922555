// Exceptions that carry a message for the user, and the event boundary that reports them.
// They may be thrown by value or, as the framework's own reports expect, allocated with new; either way the
// boundary shows the message and, for an allocated one, deletes it.
#pragma once

#include <exception>
#include <string>

#include <wx/app.h>
#include <wx/string.h>

#include "Platform/MessageBox.h"

namespace plat {

// Base of the suite's exceptions: one message text, empty by default.
class Exception : public std::exception {
public:
    explicit Exception(const wxString& message = wxString())
        : m_message(message), m_utf8(message.utf8_str()) {}
    // The message text.
    virtual wxString GetErrorMessage() const { return m_message; }
    // Shows the message in a message box (style as MessageBox, OK and exclamation by default); returns its
    // result.
    int ReportError(UINT style = MB_OK | MB_ICONEXCLAMATION) const;
    // Deletes an exception that was thrown allocated.
    void Delete() { delete this; }
    const char* what() const noexcept override { return m_utf8.c_str(); }

private:
    wxString m_message;
    std::string m_utf8;
};

// Reports an allocated exception and deletes it (nothing for nullptr).
void ReportAndDelete(Exception* e);
// Inside a catch block: reports the exception being handled, whatever was thrown (an allocated Exception is
// deleted). Never throws.
void ReportCurrentException();

// Runs f at an event boundary: whatever it throws is reported and goes no further. Returns whether f
// finished.
template <class F> bool GuardedCall(F&& f) {
    try {
        f();
        return true;
    } catch (...) {
        ReportCurrentException();
        return false;
    }
}

// The application base of every program: an exception escaping a wx event handler is reported at the handler
// and the program goes on.
class App : public wxApp {
public:
    void CallEventHandler(wxEvtHandler* handler, wxEventFunctor& functor, wxEvent& event) const override;
    // Last resort for what escaped elsewhere: report and keep running.
    bool OnExceptionInMainLoop() override;
};

} // namespace plat
