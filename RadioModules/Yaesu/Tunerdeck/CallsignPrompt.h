// The prompt for the user's call sign, which the radio needs before it takes a send.
#pragma once

#include <wx/dialog.h>

#include "Platform/Types.h"
#include "RadioModules/Yaesu/Tunerdeck/Ftm300DocumentData.h"

class wxTextCtrl;

inline constexpr UINT kCallsignPromptTemplate = 111;
inline constexpr int kCallsignEditId = 1086;

// Dialog template 111 from the current resource module: the call-sign field and OK and Cancel.
class CCallsignPrompt : public wxDialog {
public:
    CCallsignPrompt(wxWindow* parent, tunerdeck::Ftm300DocumentData& data);

    // Runs the prompt: IDOK when a call sign was stored in the data block, IDCANCEL when the user cancelled
    // (or the current module holds no template 111).
    static int AskCallsign(HWND owner, tunerdeck::Ftm300DocumentData& data);

    int DoModal();

    // The character the field takes for a typed one: upper case; 0 for one a call sign cannot hold.
    static wxChar FilterCharacter(wxChar typed);

private:
    void OnChar(wxKeyEvent& event);
    void OnOK(wxCommandEvent& event);

    wxWindow* parent_;
    tunerdeck::Ftm300DocumentData& data_;
    wxTextCtrl* edit_ = nullptr;
};
