/*
 * Runs three dialogs for a radio view: two collect a value and send it to the owner window as a
 * message, the third only reports that it closed. Each loads its template first and only then
 * finds controls or binds handlers, since there is nothing to find before that. Messages go out
 * before the dialog ends, so the owner acts on them while the dialog still exists. A modal run
 * returns -1 when the template cannot be loaded.
 */
#include "Dialogkit/FindDialogs.h"

#include <algorithm>

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/textctrl.h>
#include <wx/valtext.h>

#include "Dialogkit/ResourceSwitch.h"
#include "Platform/Help.h"
#include "Platform/MessageBox.h"
#include "Platform/Messages.h"
#include "Platform/Packed.h"
#include "Platform/Window.h"

namespace {

constexpr int kFindTextEdit = 1014;
constexpr int kLookInList = 1015;
constexpr int kChannelEdit = 1013;
// The title buffer the view fills for the find dialog: 49 characters and a terminator.
constexpr size_t kTitleBuffer = 50;

} // namespace

// ---------------------------------------------------------------------------------------------------------
// CFind

CFind::CFind(HWND owner) : m_hOwner(owner) {}

CFind::~CFind() = default;

void CFind::InitComboStrings(wchar_t** names, int count) {
    // Clamped to the size of the array: a count of 150 keeps 100 names, a negative one keeps none.
    m_nNames = std::clamp(count, 0, kMaxNames);
    for (int i = 0; i < m_nNames; ++i)
        m_names[i] = names ? names[i] : nullptr;
}

int CFind::DoModal() {
    dialogkit::ResourceSwitch resources(kFindDialogId);
    if (!dialogkit::LoadTemplate(this, dialogkit::ParentOf(m_hOwner), kFindDialogId))
        return -1;
    OnInitDialog();
    return dialogkit::ModalResult(ShowModal());
}

void CFind::OnInitDialog() {
    m_findEdit = dynamic_cast<wxTextCtrl*>(plat::GetDlgItem(this, kFindTextEdit));
    m_lookIn = dynamic_cast<wxChoice*>(plat::GetDlgItem(this, kLookInList));
    // What the view can be told is what the user may type.
    if (m_findEdit)
        m_findEdit->SetMaxLength(kMaxFindText);

    char16_t title[kTitleBuffer] = {};
    ::SendMessage(m_hOwner, UM_GET_ACTIVE_COLUMN_HEADER, kTitleBuffer - 1, reinterpret_cast<LPARAM>(title));
    const wxString active = plat::ReadUtf16(title, kTitleBuffer);
    if (m_lookIn) {
        int select = 0;
        // Entry 0 is the caller's name 1, hence i - 1. With three names the list shows names 1 and
        // 2, and if name 2 is the active column, entry 1 is selected. A null name still adds an
        // empty entry, which keeps the positions in step.
        for (int i = 1; i < m_nNames; ++i) {
            const wxString name = m_names[i] ? wxString(m_names[i]) : wxString();
            m_lookIn->Append(name);
            if (!active.empty() && name == active)
                select = i - 1;
        }
        if (m_lookIn->GetCount() > 0)
            m_lookIn->SetSelection(select);
    }
    Bind(wxEVT_BUTTON, &CFind::OnOK, this, wxID_OK);
    plat::BindHelpKey(this, m_hOwner, kFindHelpTopic);
}

void CFind::OnOK(wxCommandEvent&) {
    m_strFind = m_findEdit ? m_findEdit->GetValue().Left(kMaxFindText) : wxString();
    // Adding 1 turns the list position back into the caller's index: entry 1 is sent as 2. With no
    // selection, wxNOT_FOUND (-1) becomes 0, the name that is not offered.
    const int entry = m_lookIn ? m_lookIn->GetSelection() : wxNOT_FOUND;
    // The text lives in this local buffer, so the owner has to copy whatever it needs after the
    // message returns.
    char16_t text[kMaxFindText + 1] = {};
    plat::WriteUtf16(text, kMaxFindText, m_strFind);
    ::SendMessage(m_hOwner, UM_FIND, static_cast<WPARAM>(entry + 1), reinterpret_cast<LPARAM>(text));
    dialogkit::EndDialog(this, wxID_OK);
}

// ---------------------------------------------------------------------------------------------------------
// CGotoChannel

CGotoChannel::CGotoChannel(int first, int last, HWND owner)
    : m_hOwner(owner), m_nFirst(first), m_nLast(last) {}

CGotoChannel::~CGotoChannel() = default;

int CGotoChannel::DoModal() {
    dialogkit::ResourceSwitch resources(kGotoChannelDialogId);
    if (!dialogkit::LoadTemplate(this, dialogkit::ParentOf(m_hOwner), kGotoChannelDialogId))
        return -1;
    OnInitDialog();
    return dialogkit::ModalResult(ShowModal());
}

void CGotoChannel::OnInitDialog() {
    m_channelEdit = dynamic_cast<wxTextCtrl*>(plat::GetDlgItem(this, kChannelEdit));
    if (m_channelEdit) {
        // Four characters at most, so no number above 9999 can be typed.
        m_channelEdit->SetMaxLength(4);
        m_channelEdit->SetValidator(wxTextValidator(wxFILTER_DIGITS));
        m_channelEdit->SetFocus();
    }
    Bind(wxEVT_BUTTON, &CGotoChannel::OnOK, this, wxID_OK);
    plat::BindHelpKey(this, m_hOwner, kGotoChannelHelpTopic);
}

// Sends a row counted from 1 whatever the first channel is: with channels 0 to 99, channel 5 goes
// out as 6, with 1 to 99 as 5. A number outside the range sends nothing and keeps the dialog open.
// Where the range starts at 0, an empty field passes as channel 0.
void CGotoChannel::OnOK(wxCommandEvent&) {
    // An empty or unreadable field counts as 0, as a number field reads it.
    long n = 0;
    if (m_channelEdit && !m_channelEdit->GetValue().ToLong(&n))
        n = 0;
    if (n < m_nFirst || n > m_nLast) {
        // The number stays for correcting, with the range that exists.
        const wxString typed = m_channelEdit ? m_channelEdit->GetValue() : wxString();
        const wxString range = wxString::Format("The channels are numbered %d to %d.", m_nFirst, m_nLast);
        MessageBox(plat::HandleFromWindow(this),
                   typed.empty() ? "Type the number of a channel. " + range
                                 : wxString::Format("There is no channel %s. ", typed) + range,
                   GetTitle(), MB_OK | MB_ICONEXCLAMATION);
        if (m_channelEdit) {
            m_channelEdit->SetFocus();
            m_channelEdit->SelectAll();
        }
        return;
    }
    ::SendMessage(m_hOwner, UM_GOTO_CHANNEL, 0, static_cast<LPARAM>(n + (m_nFirst != 1 ? 1 : 0)));
    dialogkit::EndDialog(this, wxID_OK);
}

// ---------------------------------------------------------------------------------------------------------
// CMemoryEditor

CMemoryEditor::CMemoryEditor(HWND owner) : m_hOwner(owner), m_nTemplateId(kMemoryEditorDialogId) {}

// Template id 0 makes DoModal return -1, while Init loads its template by a fixed id and still
// works.
CMemoryEditor::CMemoryEditor(const wxString&, HWND owner) : m_hOwner(owner), m_nTemplateId(0) {}

CMemoryEditor::~CMemoryEditor() {
    // The window goes with the object: the owner hears of it once more.
    if (GetHandle())
        NotifyClosed();
}

bool CMemoryEditor::Init(StdMemory* record, int*, int first, int second, const wchar_t* caption) {
    // Only the pointer is kept, so the record stays the caller's.
    m_pRecord = record;
    m_nFirst = first;
    m_nSecond = second;
    m_strCaption = caption ? wxString(caption).Left(kMaxCaption) : wxString();
    m_bInitialized = true;
    if (!dialogkit::LoadTemplate(this, dialogkit::ParentOf(m_hOwner), kMemoryEditorDialogId))
        return false;
    Wire();
    Show();
    return true;
}

int CMemoryEditor::DoModal() {
    if (m_nTemplateId == 0)
        return -1;
    dialogkit::ResourceSwitch resources(m_nTemplateId);
    if (!dialogkit::LoadTemplate(this, dialogkit::ParentOf(m_hOwner), m_nTemplateId))
        return -1;
    // Set before the modal loop starts, because the handlers use it to choose between ending the
    // loop and hiding the window.
    m_bModal = true;
    Wire();
    return dialogkit::ModalResult(ShowModal());
}

void CMemoryEditor::Wire() {
    if (!m_strCaption.empty())
        SetTitle(m_strCaption);
    Bind(wxEVT_BUTTON, &CMemoryEditor::OnOK, this, wxID_OK);
    Bind(wxEVT_CLOSE_WINDOW, &CMemoryEditor::OnClose, this);
}

void CMemoryEditor::NotifyClosed() {
    ::SendMessage(m_hOwner, UM_MEMORY_EDITOR_CLOSED, 0, 0);
}

void CMemoryEditor::OnOK(wxCommandEvent&) {
    NotifyClosed();
    if (m_bModal)
        dialogkit::EndDialog(this, wxID_OK);
    else
        Hide();
}

// The event is neither skipped nor answered with Destroy, so a modeless editor is only hidden and
// its window lasts until the object is deleted.
void CMemoryEditor::OnClose(wxCloseEvent&) {
    NotifyClosed();
    if (m_bModal)
        dialogkit::EndDialog(this, wxID_CANCEL);
    else
        Hide();
}

void RunFindDialog(HWND owner, wchar_t** names, int count) {
    CFind dlg(owner);
    dlg.InitComboStrings(names, count);
    dlg.DoModal();
}

void RunGotoChannelDialog(int first, int last, HWND owner) {
    CGotoChannel dlg(first, last, owner);
    dlg.DoModal();
}
