/*
 * Runs a modal dialog that asks for a call sign and writes it straight into the caller's settings
 * block. The static entry point builds the dialog on the stack, loads its template, wires the
 * events and waits. Typed characters pass through a filter that the settings page also uses, and
 * the block is changed only when OK is accepted with some text, so cancelling leaves it as it was.
 */
#include "RadioModules/Yaesu/Tunerdeck/CallsignPrompt.h"

#include <cstring>

#include <wx/button.h>
#include <wx/textctrl.h>

#include "Platform/Ansi.h"
#include "Platform/MessageBox.h"
#include "Platform/Resources.h"
#include "Platform/Window.h"
#include "RadioModules/Yaesu/Tunerdeck/Ftm300RadioSettings.h"

using tunerdeck::Ftm300DocumentData;

CCallsignPrompt::CCallsignPrompt(wxWindow* parent, Ftm300DocumentData& data) : parent_(parent), data_(data) {}

int CCallsignPrompt::AskCallsign(HWND owner, Ftm300DocumentData& data) {
    CCallsignPrompt prompt(plat::WindowFromHandle(owner), data);
    return prompt.DoModal();
}

// Upper-casing comes before the test, so "k" returns "K". Letters and digits outside ASCII give 0
// even where the locale counts them as alphanumeric.
wxChar CCallsignPrompt::FilterCharacter(wxChar typed) {
    const wxChar upper = static_cast<wxChar>(wxToupper(typed));
    const bool ascii = upper < 0x80;
    if (upper == WXK_BACK || (ascii && (wxIsalnum(upper) || upper == ' ' || upper == '-' || upper == '/')))
        return upper;
    return 0;
}

// A template that fails to load, or that lacks the edit field or the OK button, counts as a
// cancel, so the caller sees only IDOK or IDCANCEL.
int CCallsignPrompt::DoModal() {
    const plat::ResourceModule* module = plat::CurrentResourceModule();
    if (!module || !module->LoadDialog(this, parent_, kCallsignPromptTemplate))
        return IDCANCEL;
    edit_ = dynamic_cast<wxTextCtrl*>(plat::GetDlgItem(this, kCallsignEditId));
    wxWindow* ok = plat::GetDlgItem(this, IDOK);
    if (!edit_ || !ok)
        return IDCANCEL;
    edit_->SetMaxLength(tunerdeck::record::kCallsignSize);
    edit_->Bind(wxEVT_CHAR, &CCallsignPrompt::OnChar, this);
    edit_->Bind(wxEVT_SET_FOCUS, [this](wxFocusEvent& event) {
        event.Skip();
        // Selecting is put off until the focus event has been handled, so that the control's own
        // focus handling cannot undo it.
        CallAfter([this] { edit_->SelectAll(); });
    });
    edit_->Bind(wxEVT_TEXT, [this, ok](wxCommandEvent&) { ok->Enable(!edit_->GetValue().empty()); });
    // The field starts empty and no text event has come yet, so OK has to be disabled by hand
    // here.
    ok->Enable(false);
    Bind(wxEVT_BUTTON, &CCallsignPrompt::OnOK, this, wxID_OK);
    return ShowModal() == wxID_OK ? IDOK : IDCANCEL;
}

void CCallsignPrompt::OnChar(wxKeyEvent& event) {
    const wxChar typed = static_cast<wxChar>(event.GetUnicodeKey());
    if (typed == WXK_NONE || typed == WXK_BACK || event.GetKeyCode() < WXK_SPACE) {
        // Editing and navigation keys keep their usual meaning.
        event.Skip();
        return;
    }
    const wxChar taken = FilterCharacter(typed);
    // Selected text will be replaced and so does not count: a full field with three characters
    // selected still takes one, a full field with no selection takes none.
    if (taken && edit_->GetValue().length() - (edit_->GetStringSelection().length()) <
                     static_cast<size_t>(tunerdeck::record::kCallsignSize))
        edit_->WriteText(wxString(taken));
}

void CCallsignPrompt::OnOK(wxCommandEvent&) {
    const wxString text = edit_->GetValue().Left(tunerdeck::record::kCallsignSize);
    if (text.empty())
        return;
    BYTE* field = data_.radioSettings + tunerdeck::record::kCallsign;
    // The whole field is filled with 0xFF first, so a shorter call sign leaves no tail of the
    // previous one.
    std::memset(field, 0xFF, tunerdeck::record::kCallsignSize);
    const std::string bytes = plat::StringToAnsi(text);
    std::memcpy(field, bytes.data(), std::min<size_t>(bytes.size(), tunerdeck::record::kCallsignSize));
    SetReturnCode(wxID_OK);
    if (IsModal())
        EndModal(wxID_OK);
}
