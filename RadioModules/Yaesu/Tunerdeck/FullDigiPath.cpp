/*
 * Edits an APRS digipeater path through a working copy. EditPath loads the dialog and fills the
 * controls from the copy, then runs it modally; OK puts changed fields into the copy and writes it
 * back to the caller's bytes, while leaving any other way drops it. FormatPath uses the same copy
 * to build a one-line text, so it must not be called while an edit is in progress.
 */
#include "RadioModules/Yaesu/Tunerdeck/FullDigiPath.h"

#include <cstring>

#include <wx/button.h>
#include <wx/textctrl.h>

#include "Platform/MessageBox.h"
#include "Platform/Resources.h"
#include "RadioModules/Yaesu/Tunerdeck/AprsHelpers.h"
#include "RadioModules/Yaesu/Tunerdeck/Ftm300Resources.h"
#include "Sheetbase/ComboControls.h"

using namespace tunerdeck;

namespace {
// Also the offset of the SSID byte, which follows the call sign in each 7-byte entry: entry 2
// starts at byte 14 and has its SSID at byte 20.
constexpr int kCallsignWidth = 6;
}

CFullDigiPath::CFullDigiPath(wxWindow* parent) : m_parentWindow(parent) {}

CFullDigiPath::~CFullDigiPath() = default;

int CFullDigiPath::EditPath(BYTE* path) {
    m_pPath = path;
    const plat::ResourceModule& module = Ftm300ModuleResources();
    const plat::ResourceModuleGuard guard(&module);
    // The order matters: a null path stops before anything is loaded, and the controls can be
    // looked up only once the template has created them.
    if (!path || !module.LoadDialog(this, m_parentWindow, kFullDigiPathTemplate) || !SetUpControls())
        return IDCANCEL;
    return ShowModal() == wxID_OK ? IDOK : IDCANCEL;
}

bool CFullDigiPath::SetUpControls() {
    std::memcpy(m_work.data(), m_pPath, kFullPathSize);
    for (int i = 0; i < kFullPathEntries; ++i) {
        m_edits[i] = dynamic_cast<wxTextCtrl*>(plat::GetDlgItem(this, kEditIds[i]));
        m_lists[i] = dynamic_cast<CAutoComboBox*>(plat::GetDlgItem(this, kListIds[i]));
        if (!m_edits[i] || !m_lists[i])
            return false;
        m_lists[i]->ResetContent();
        FillSsidList(*m_lists[i], false);
        InstallCallsignFilter(*m_edits[i]);
        m_edits[i]->SetMaxLength(kCallsignWidth);
        const BYTE* entry = m_work.data() + i * kFullPathEntrySize;
        // ChangeValue, unlike SetValue, sends no text event while the dialog is being filled.
        m_edits[i]->ChangeValue(ReadPaddedText(entry, kCallsignWidth));
        // '*' and anything above 15 select no row: these lists have no "Any" row.
        const int row = entry[kCallsignWidth] < 16 ? entry[kCallsignWidth] : -1;
        m_lists[i]->SetSelection(row);
    }
    // Taken after all rows are filled, because OnOK compares the controls with these values.
    m_shown.Remember(*this);
    Bind(wxEVT_BUTTON, &CFullDigiPath::OnOK, this, wxID_OK);
    // OK is the only button, and the toolkit would take Esc and the close box for it: both leave the
    // caller's path as it was.
    SetEscapeId(wxID_CANCEL);
    // The hook sees keys before the focused control does, so the others must be skipped on or
    // typing would not reach the edits.
    Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent& event) {
        if (event.GetKeyCode() == WXK_ESCAPE && IsModal())
            EndModal(wxID_CANCEL);
        else
            event.Skip();
    });
    return true;
}

void CFullDigiPath::OnOK(wxCommandEvent&) {
    // The working copy still holds the caller's path: what the user left as it was stays byte for byte.
    for (int i = 0; i < kFullPathEntries; ++i) {
        BYTE* entry = m_work.data() + i * kFullPathEntrySize;
        if (m_shown.Changed(m_edits[i]))
            WritePaddedText(entry, m_edits[i]->GetValue(), kCallsignWidth);
        // A stored '*' shows as no selection; without this test, OK would overwrite it with the
        // code for row -1.
        if (m_shown.Changed(m_lists[i]))
            entry[kCallsignWidth] = SsidIndexToCode(m_lists[i]->GetSelection());
    }
    std::memcpy(m_pPath, m_work.data(), kFullPathSize);
    SetReturnCode(wxID_OK);
    if (IsModal())
        EndModal(wxID_OK);
}

wxString CFullDigiPath::FormatPath(const BYTE* path) {
    std::memcpy(m_work.data(), path, kFullPathSize);
    wxString text;
    for (int i = 0; i < kFullPathEntries; ++i) {
        const BYTE* entry = m_work.data() + i * kFullPathEntrySize;
        const wxString call = ReadPaddedText(entry, kCallsignWidth);
        if (call.empty())
            continue;
        text += call;
        const int index = SsidCodeToIndex(entry[kCallsignWidth]);
        // Index 0 is printed as "-0"; only a negative index leaves the suffix out.
        if (index >= 0)
            text += wxString::Format("-%d", index);
        text += ' ';
    }
    return text;
}
