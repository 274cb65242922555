/*
 * Shows a modeless notice with the caller's text while a transfer waits. Create builds the window
 * from its template and must succeed before the prompt is used. The Cancel button and the close
 * box both end in OnCancel, which posts UM_CANCEL_TRANSFER to the notify window without waiting
 * for it to be handled.
 */
#include "Portline/StartPrompt.h"

#include <wx/button.h>
#include <wx/stattext.h>

#include "Platform/Messages.h"
#include "Platform/ModelessWindow.h"
#include "Platform/Window.h"
#include "Portline/Resources.h"

CStartPrompt::CStartPrompt(const wxString& text, HWND notify, wxWindow* parent)
    : m_text(text.Left(254)), m_notify(notify), m_parent(parent) {}

bool CStartPrompt::Create() {
    const plat::ResourceModule* module = portline::DialogModule(kStartPromptDialogId);
    plat::ResourceModuleGuard guard(module);
    if (!module->LoadDialog(this, m_parent, kStartPromptDialogId))
        return false;
    // The transfer runs modally while the prompt is up; the prompt's Cancel ends it all the same.
    plat::ReachableBesideModal(this);
    auto* centred = dynamic_cast<wxStaticText*>(plat::GetDlgItem(this, 11001));
    auto* left = dynamic_cast<wxStaticText*>(plat::GetDlgItem(this, 11007));
    if (m_text.StartsWith("LEFT:")) {
        wxString shown = m_text;
        // Replace takes out the marker wherever it occurs, so LEFT:Ready shows as Ready.
        shown.Replace("LEFT:", "");
        if (left)
            left->SetLabel(shown);
        if (centred)
            centred->Hide();
    } else {
        if (centred)
            centred->SetLabel(m_text);
        if (left)
            left->Hide();
    }
    Bind(wxEVT_BUTTON, &CStartPrompt::OnCancel, this, wxID_CANCEL);
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) {
        wxCommandEvent cancel;
        OnCancel(cancel);
    });
    Fit();
    return true;
}

void CStartPrompt::OnCancel(wxCommandEvent&) {
    ::PostMessage(m_notify, UM_CANCEL_TRANSFER, 0, 0);
    // The window is hidden, not destroyed here, so the object stays valid after Cancel.
    Hide();
}
