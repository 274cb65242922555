/*
 * Ends a transfer dialog at most once: the first result is kept, and the closing is posted to run
 * after the current event, then put off while a paced wait is still going. A failing step enters
 * the same path through the guard.
 */
#include "Sheetbase/TransferEnd.h"

#include <utility>

#include <wx/dialog.h>

#include "Platform/MessageBox.h"
#include "Platform/Pace.h"
#include "Sheetbase/FormExEx.h"

namespace sheetbase {

TransferEnd::TransferEnd(wxDialog& dialog, std::function<void()> stopTimers)
    : m_dialog(dialog), m_stopTimers(std::move(stopTimers)) {
    m_closeLater.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { Close(); });
}

void TransferEnd::End(int result) {
    if (m_ended)
        return;
    m_ended = true;
    m_stopTimers();
    m_result = result;
    m_dialog.SetReturnCode(result);
    m_dialog.CallAfter([this] { Close(); });
}

void TransferEnd::Close() {
    // A step that waits for the radio with the windows going is still to return to the dialog's loop.
    if (plat::InPacedWait()) {
        // One shot after 1 ms; its handler calls Close again, so this repeats until the wait is
        // over.
        m_closeLater.StartOnce(1);
        return;
    }
    if (m_dialog.IsModal())
        m_dialog.EndModal(m_result);
    else
        m_dialog.Hide();
}

void TransferEnd::Guard(const std::function<void()>& step,
                        const std::function<void(const wxString&)>& failed) {
    try {
        step();
    } catch (const CUserException&) {
        m_stopTimers();
        End(IDCANCEL);
    } catch (const plat::Exception& e) {
        // Stopped before failed runs, so no timer starts another step if that call handles events.
        m_stopTimers();
        failed(e.GetErrorMessage());
        End(IDCANCEL);
    }
}

} // namespace sheetbase
