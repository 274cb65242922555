// How a transfer dialog ends, one way for every transfer engine: once only, its timers stopped first, its
// result kept, and the dialog closed after the event in hand, so that an ending from inside the dialog's own
// start, before its modal loop runs, still ends it. Also the guard that turns a failing step into that end.
#pragma once

#include <functional>

#include <wx/string.h>
#include <wx/timer.h>

class wxDialog;

namespace sheetbase {

class TransferEnd {
public:
    TransferEnd(wxDialog& dialog, std::function<void()> stopTimers);

    bool Ended() const { return m_ended; }
    // Ends the dialog with result, unless it has ended already.
    void End(int result);
    // Runs one step of the transfer. A failure it throws stops the timers and ends the dialog with IDCANCEL;
    // a port failure's text goes to failed first (the user's own cancel was shown where it was raised).
    void Guard(const std::function<void()>& step, const std::function<void(const wxString& text)>& failed);

private:
    void Close();

    wxDialog& m_dialog;
    std::function<void()> m_stopTimers;
    bool m_ended = false;
    int m_result = 0;
    wxTimer m_closeLater;
};

} // namespace sheetbase
