// Three small dialogs a radio view opens for itself: find (a text and the column to search), go to channel,
// and the placeholder channel editor. They reach the view only through its private messages.
#pragma once

#include <wx/dialog.h>
#include <wx/string.h>

#include "Platform/Types.h"

class wxChoice;
class wxTextCtrl;
struct StdMemory;

inline constexpr UINT kFindDialogId = 140;
inline constexpr UINT kGotoChannelDialogId = 239;
inline constexpr UINT kMemoryEditorDialogId = 238;
// The pages of the owner view's help book that F1 opens.
inline constexpr const char* kFindHelpTopic = "find.htm";
inline constexpr const char* kGotoChannelHelpTopic = "goto_channel.htm";

// Asks for a text and a column and hands both to the owner view (UM_FIND), which does the searching.
class CFind : public wxDialog {
public:
    // owner: the view that answers the find messages; its window parents the dialog.
    explicit CFind(HWND owner);
    ~CFind() override;

    // The column titles to offer: the caller's texts (kept as pointers, not copied), of which the first is
    // never offered; at most 100 are kept. They must stay valid while the dialog runs.
    void InitComboStrings(wchar_t** names, int count);
    // Runs the dialog with the language module's template: IDOK or IDCANCEL.
    int DoModal();

    static constexpr int kMaxNames = 100;
    // The longest text UM_FIND carries.
    static constexpr int kMaxFindText = 254;

private:
    void OnInitDialog();
    void OnOK(wxCommandEvent& event);

    HWND m_hOwner;
    wchar_t* m_names[kMaxNames] = {};
    int m_nNames = 0;
    wxChoice* m_lookIn = nullptr;
    wxTextCtrl* m_findEdit = nullptr;
    wxString m_strFind;
};

// Asks for a channel number and tells the owner view which row to show (UM_GOTO_CHANNEL).
class CGotoChannel : public wxDialog {
public:
    // first and last: the valid channel numbers (the first is 0 or 1).
    CGotoChannel(int first, int last, HWND owner);
    ~CGotoChannel() override;

    // IDOK or IDCANCEL; OK with a number outside first..last closes without telling the view.
    int DoModal();

private:
    void OnInitDialog();
    void OnOK(wxCommandEvent& event);

    HWND m_hOwner;
    int m_nFirst;
    int m_nLast;
    wxTextCtrl* m_channelEdit = nullptr;
};

// A stand-in for editing one channel: OK and Cancel only; it tells its owner when it closes
// (UM_MEMORY_EDITOR_CLOSED), and once more when its window goes.
class CMemoryEditor : public wxDialog {
public:
    explicit CMemoryEditor(HWND owner);
    // The text is not used, and no template is set: only Init can show such an editor.
    CMemoryEditor(const wxString& text, HWND owner);
    ~CMemoryEditor() override;

    // Keeps the record, the two numbers and the caption and shows the editor modelessly from its template,
    // without the resource switch; true when the window was made.
    bool Init(StdMemory* record, int* unused, int first, int second, const wchar_t* caption);
    // Runs the editor modally with the language module's template: IDOK, IDCANCEL, or -1 without a template.
    int DoModal();

    // The caption kept, at most this many characters.
    static constexpr size_t kMaxCaption = 49;

private:
    void Wire();
    void NotifyClosed();
    void OnOK(wxCommandEvent& event);
    void OnClose(wxCloseEvent& event);

    HWND m_hOwner;
    UINT m_nTemplateId;
    StdMemory* m_pRecord = nullptr;
    int m_nFirst = 0;
    int m_nSecond = 0;
    wxString m_strCaption;
    bool m_bInitialized = false;
    bool m_bModal = false;
};

// Entry points for callers that bind the library by name: each runs its dialog modally for the owner view.
extern "C" {
void RunFindDialog(HWND owner, wchar_t** names, int count);
void RunGotoChannelDialog(int first, int last, HWND owner);
}
