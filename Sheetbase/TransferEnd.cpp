#include "Sheetbase/TransferEnd.h"

#include <utility>

#include <wx/dialog.h>

#include "Platform/MessageBox.h"
#include "Sheetbase/FormExEx.h"

namespace sheetbase {

TransferEnd::TransferEnd(wxDialog& dialog, std::function<void()> stopTimers)
    : m_dialog(dialog), m_stopTimers(std::move(stopTimers)) {}

void TransferEnd::End(int result) {
    if (m_ended)
        return;
    m_ended = true;
    m_stopTimers();
    m_dialog.SetReturnCode(result);
    m_dialog.CallAfter([this, result] {
        if (m_dialog.IsModal())
            m_dialog.EndModal(result);
        else
            m_dialog.Hide();
    });
}

void TransferEnd::Guard(const std::function<void()>& step,
                        const std::function<void(const wxString&)>& failed) {
    try {
        step();
    } catch (const CUserException&) {
        m_stopTimers();
        End(IDCANCEL);
    } catch (const plat::Exception& e) {
        m_stopTimers();
        failed(e.GetErrorMessage());
        End(IDCANCEL);
    }
}

} // namespace sheetbase
