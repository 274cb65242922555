// The small window shown while a read waits for the radio to start sending; its Cancel ends the transfer.
#pragma once

#include <wx/dialog.h>

#include "Platform/Types.h"

inline constexpr UINT kStartPromptDialogId = 11001;

class CStartPrompt : public wxDialog {
public:
    // text: at most 254 characters are kept; notify: the transfer dialog told of Cancel.
    CStartPrompt(const wxString& text, HWND notify, wxWindow* parent);

    // Makes the window from its template (modeless) and fills in the text; false when no template was found.
    bool Create();

private:
    void OnCancel(wxCommandEvent& event);

    wxString m_empty;
    wxString m_text;
    HWND m_notify;
    wxWindow* m_parent;
};
